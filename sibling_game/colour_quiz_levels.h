// The colour quiz's questions: three levels of four. Level 1 opens with study screens of the
// four colours and asks for a picture's name; level 2 asks for the picture of a name; level 3
// shows a hint before each question. The order is fixed, so a player can learn it.
#pragma once

#include <vector>

#include "family/engine/level_source.h"

namespace colour_quiz {

class ColourQuizLevels final : public family::LevelSource {
public:
    ColourQuizLevels();

    void start_level(int level_index) override;
    const family::Trial& get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    bool is_last_level() const override;
    void next_level() override;
    family::LevelInfo get_level_info() const override;
    int current_level_index() const override { return m_level; }
    std::vector<family::StudyScreen> study_screens() const override;

private:
    std::vector<std::vector<family::Trial>> m_levels;
    int m_level = 0;
    int m_index = 0;
    int m_score = 0;
};

}  // namespace colour_quiz
