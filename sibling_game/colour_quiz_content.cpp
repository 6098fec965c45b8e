// The colour quiz's content, handed to the engine with the game's settings.
#include "sibling_game/colour_quiz_content.h"

#include "sibling_game/colour_quiz_levels.h"
#include "sibling_game/colour_quiz_texts.h"

namespace colour_quiz {

family::GameContent game_content() {
    return {std::make_shared<ColourQuizLevels>(), engine_texts(), teaching_texts()};
}

}  // namespace colour_quiz
