// The proverb bank and the level manager that turns it into meaning and reverse questions.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/engine/level_source.h"
#include "karubin/constants.h"
#include "karubin/proverb_bank.h"

namespace karubin {

const std::vector<std::string>& ALL_PROVERBS();
const std::vector<std::string>& ALL_MEANINGS();

// The three random operations a level consumes. A seeded level can be replayed with them.

// A real number in [0, 1): the top 53 bits of one output, so 1.0 can never come out.
inline double uniform_draw(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// Every order equally likely (Fisher-Yates from the last position down).
template <class T>
void shuffle_in_place(std::vector<T>& items, std::mt19937_64& random) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::uniform_int_distribution<std::size_t> pick(0, i - 1);
        std::swap(items[i - 1], items[pick(random)]);
    }
}

// k distinct elements in the order drawn, every ordered choice equally likely (a partial
// Fisher-Yates on the copy). Unlike std::sample, the result does not keep the input order.
template <class T>
std::vector<T> sample_distinct(std::vector<T> items, std::size_t k, std::mt19937_64& random) {
    if (k > items.size()) {
        k = items.size();
    }
    for (std::size_t i = 0; i < k; ++i) {
        std::uniform_int_distribution<std::size_t> pick(i, items.size() - 1);
        std::swap(items[i], items[pick(random)]);
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(k), items.end());
    return items;
}

inline constexpr std::string_view REVERSE_PROMPT = "이런 뜻을 가진 속담은?";

// This game's levels as content: five distinct proverbs per level, each asked as a meaning
// question (maybe offering its literal reading) or a reverse question by the level's schedule.
// Each option's kind is "correct", "literal" (the proverb's literal reading) or "other"; each
// question's kind is "meaning" or "reverse", and its item the proverb, for both kinds.
class LevelManager final : public family::LevelSource {
public:
    int level_count() const override { return TOTAL_LEVELS; }
    // Consumes `random` in a fixed order: the sample of five entries, then per entry its
    // reverse draw, and for a meaning question its literal draw; then the shuffles of the
    // other texts and of the options.
    std::vector<family::Trial> level_trials(int level_index,
                                            family::QuestionRandom& random) const override;
};

}  // namespace karubin
