// The colour quiz's questions: three levels of four. Level 1 opens with study screens of the
// four colours and asks for a picture's name; level 2 asks for the picture of a name; level 3
// shows a hint before each question. The order is fixed, so a player can learn it.
#pragma once

#include <vector>

#include "family/engine/level_source.h"

namespace colour_quiz {

// Each option's kind is "correct" or "other_colour".
class ColourQuizLevels final : public family::LevelSource {
public:
    ColourQuizLevels();

    int level_count() const override;
    std::vector<family::Trial> level_trials(int level_index,
                                            family::QuestionRandom& random) const override;
    std::vector<family::StudyScreen> study_screens(int level_index) const override;

private:
    std::vector<std::vector<family::Trial>> m_levels;
};

}  // namespace colour_quiz
