// Level content for engine tests, not shipped in any game: the same fixed questions (text,
// pictures, study texts) and optional study screens in every level, and content that fails.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "family/engine/level_source.h"

namespace test_support {

class FixtureLevels final : public family::LevelSource {
public:
    explicit FixtureLevels(std::vector<family::Trial> trials_per_level, int total_levels = 2,
                           std::vector<family::StudyScreen> screens = {})
        : m_trials(std::move(trials_per_level)),
          m_total_levels(total_levels),
          m_screens(std::move(screens)) {}

    int level_count() const override { return m_total_levels; }
    std::vector<family::Trial> level_trials(int, family::QuestionRandom&) const override {
        return m_trials;
    }
    std::vector<family::StudyScreen> study_screens(int) const override { return m_screens; }

private:
    std::vector<family::Trial> m_trials;
    int m_total_levels;
    std::vector<family::StudyScreen> m_screens;
};

// Content whose levels cannot be made: the error a game's content may raise inside a frame.
class FailingLevels final : public family::LevelSource {
public:
    int level_count() const override { return 1; }
    std::vector<family::Trial> level_trials(int, family::QuestionRandom&) const override {
        throw std::runtime_error("no questions to be had");
    }
};

// A game's content with other levels.
inline family::GameContent with_levels(family::GameContent content,
                                       std::shared_ptr<const family::LevelSource> levels) {
    content.levels = std::move(levels);
    return content;
}

inline family::Trial text_trial(std::string prompt, int correct_index = 0) {
    family::Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = {"하나", "둘", "셋", "넷"};
    trial.correct_index = correct_index;
    trial.answer = trial.options[static_cast<std::size_t>(correct_index)];
    return trial;
}

}  // namespace test_support
