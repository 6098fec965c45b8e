// The colour quiz's variant of the engine.
#include "sibling_game/colour_quiz_game.h"

#include "sibling_game/colour_quiz_levels.h"
#include "sibling_game/colour_quiz_texts.h"

namespace colour_quiz {

ColourQuiz::ColourQuiz(family::EngineConfig config)
    : family::ChoiceGame(std::move(config), std::make_unique<ColourQuizLevels>(),
                         std::make_unique<ColourQuizTexts>()) {}

}  // namespace colour_quiz
