// The desktop entry's loop and clean-up.
#include "family/engine/desktop_entry.h"

namespace family {

int run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game) {
    std::unique_ptr<ChoiceGame> game;
    try {
        game = make_game();
        game->run();
    } catch (...) {
        // Neither reported nor passed on: the clean-up below keeps the player's record.
    }
    if (game) {
        game->_finish_session("stopped");
        game->shutdown();
        game.reset();
    } else {
        SDL_Quit();
    }
    return 0;
}

}  // namespace family
