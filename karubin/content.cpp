// This game's content, handed to the engine with the game's settings.
#include "karubin/content.h"

#include "karubin/language.h"
#include "karubin/levels.h"

namespace karubin {

family::GameContent game_content() {
    return {std::make_shared<LevelManager>(), engine_texts(), teaching_texts()};
}

}  // namespace karubin
