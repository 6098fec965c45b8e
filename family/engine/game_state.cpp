// Internal names of the engine's states.
#include "family/engine/game_state.h"

namespace family {

std::string_view state_name(GameState state) {
    switch (state) {
        case GameState::MENU:
            return "menu";
        case GameState::PLAYING:
            return "playing";
        case GameState::FEEDBACK:
            return "feedback";
        case GameState::LEVEL_COMPLETE:
            return "level_complete";
        case GameState::GAME_COMPLETE:
            return "game_complete";
        case GameState::LICENSE:
            return "license";
        case GameState::CHOOSE_PLAYER:
            return "choose_player";
    }
    return "unknown";
}

}  // namespace family
