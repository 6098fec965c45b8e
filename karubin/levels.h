// The proverb bank and the level manager that turns it into meaning and reverse questions.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "family/engine/level_contract.h"
#include "karubin/constants.h"

namespace karubin {

struct ProverbEntry {
    std::string_view proverb;
    std::string_view meaning;
    std::string_view literal;
};

extern const std::array<ProverbEntry, 40> PROVERBS;
const std::vector<std::string>& ALL_PROVERBS();
const std::vector<std::string>& ALL_MEANINGS();

inline constexpr std::string_view REVERSE_PROMPT = "이런 뜻을 가진 속담은?";

class LevelManager final : public family::LevelSource {
public:
    // Seeded once from an unpredictable source.
    LevelManager();
    // A fixed seed, for tests that need repeatable questions.
    explicit LevelManager(std::uint64_t seed);

    void start_level(int level_index) override;
    const family::Trial& get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    bool is_last_level() const override;
    void next_level() override;
    family::LevelInfo get_level_info() const override;
    int current_level_index() const override { return current_level; }
    const family::Trial* current_trial_ptr() const override;
    int get_total_levels() const { return TOTAL_LEVELS; }

    family::Trial _meaning_trial(const ProverbEntry& entry, const LevelConfig& config);
    family::Trial _reverse_trial(const ProverbEntry& entry, const LevelConfig& config);

    int current_level = 0;
    int current_trial_index = 0;
    int score = 0;
    std::vector<family::Trial> trials;
    bool has_current_trial = false;  // current_trial has no value before the first level

private:
    std::mt19937_64 m_random;
};

}  // namespace karubin
