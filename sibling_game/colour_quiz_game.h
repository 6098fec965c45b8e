// ColourQuiz: the family's engine with the colour quiz's settings, texts and questions.
#pragma once

#include "family/engine/choice_game.h"

namespace colour_quiz {

class ColourQuiz final : public family::ChoiceGame {
public:
    explicit ColourQuiz(family::EngineConfig config);
};

}  // namespace colour_quiz
