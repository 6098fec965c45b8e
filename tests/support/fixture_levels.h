// A level source for engine tests, not shipped in any game: fixed questions (text, pictures,
// study texts), optional study screens, and an answer check that can be made to throw.
#pragma once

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

    void start_level(int level_index) override {
        m_level = level_index;
        m_index = 0;
        m_score = 0;
        m_started = true;
    }
    const family::Trial& get_current_trial() const override {
        return m_trials[static_cast<std::size_t>(std::min(m_index, last()))];
    }
    bool check_answer(int option_index) override {
        if (throw_on_answer) throw std::runtime_error("answer check failed");
        const bool right = option_index == get_current_trial().correct_index;
        if (right) ++m_score;
        return right;
    }
    bool next_trial() override {
        ++m_index;
        return m_index <= last();
    }
    bool is_last_level() const override { return m_level >= m_total_levels - 1; }
    void next_level() override { ++m_level; }
    family::LevelInfo get_level_info() const override {
        return {m_level + 1, m_index + 1, static_cast<int>(m_trials.size()), m_score};
    }
    int current_level_index() const override { return m_level; }
    const family::Trial* current_trial_ptr() const {
        return m_started ? &get_current_trial() : nullptr;
    }
    std::vector<family::StudyScreen> study_screens() const override { return m_screens; }

    bool throw_on_answer = false;

private:
    int last() const { return static_cast<int>(m_trials.size()) - 1; }

    std::vector<family::Trial> m_trials;
    int m_total_levels;
    std::vector<family::StudyScreen> m_screens;
    int m_level = 0;
    int m_index = 0;
    int m_score = 0;
    bool m_started = false;
};

inline family::Trial text_trial(std::string prompt, int correct_index = 0) {
    family::Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = {"하나", "둘", "셋", "넷"};
    trial.correct_index = correct_index;
    trial.answer = trial.options[static_cast<std::size_t>(correct_index)];
    return trial;
}

}  // namespace test_support
