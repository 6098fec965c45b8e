// The proverb bank and the level manager: the bank's facts, the rules every generated question
// keeps with its options' kinds, and the order in which a level consumes random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "family/engine/choice_game.h"
#include "family/logging/record_files.h"
#include "karubin/content.h"
#include "karubin/levels.h"
#include "tests/support/temp_dir.h"

namespace karubin {
namespace {

// Code points of a UTF-8 text (the bank's texts are valid UTF-8).
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

bool is_hangul_syllable(char32_t point) {
    return point >= 0xAC00 && point <= 0xD7A3;
}

const ProverbEntry* entry_by_proverb(std::string_view proverb) {
    for (const ProverbEntry& entry : PROVERBS) {
        if (entry.proverb == proverb) {
            return &entry;
        }
    }
    return nullptr;
}

const ProverbEntry* entry_by_meaning(std::string_view meaning) {
    for (const ProverbEntry& entry : PROVERBS) {
        if (entry.meaning == meaning) {
            return &entry;
        }
    }
    return nullptr;
}

bool is_reverse(const family::Trial& trial) {
    return trial.prompt.rfind(std::string(REVERSE_PROMPT) + "\n", 0) == 0;
}

TEST(ProverbBank, TextsAreDistinctHangulWithSingleBlanks) {
    std::set<std::string> all;
    for (const ProverbEntry& entry : PROVERBS) {
        for (const std::string_view text : {entry.proverb, entry.meaning, entry.literal}) {
            all.emplace(text);
            const std::vector<char32_t> points = code_points(text);
            ASSERT_FALSE(points.empty());
            EXPECT_TRUE(is_hangul_syllable(points.front()) && is_hangul_syllable(points.back()))
                << text;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const bool blank = points[i] == U' ';
                EXPECT_TRUE(is_hangul_syllable(points[i]) || blank) << text;
                EXPECT_FALSE(blank && i > 0 && points[i - 1] == U' ') << text;
            }
        }
    }
    EXPECT_EQ(all.size(), 120u);
}

TEST(ProverbBank, LengthExtremesAndColumnLists) {
    const auto length = [](std::string_view text) { return code_points(text).size(); };
    std::size_t longest_proverb = 0, longest_meaning = 0, longest_literal = 0;
    std::size_t shortest_proverb = 100, shortest_meaning = 100;
    for (const ProverbEntry& entry : PROVERBS) {
        longest_proverb = std::max(longest_proverb, length(entry.proverb));
        longest_meaning = std::max(longest_meaning, length(entry.meaning));
        longest_literal = std::max(longest_literal, length(entry.literal));
        shortest_proverb = std::min(shortest_proverb, length(entry.proverb));
        shortest_meaning = std::min(shortest_meaning, length(entry.meaning));
    }
    EXPECT_EQ(longest_proverb, 23u);
    EXPECT_EQ(length(PROVERBS[30].proverb), 23u);
    EXPECT_EQ(longest_meaning, 24u);
    EXPECT_EQ(length(PROVERBS[36].meaning), 24u);
    EXPECT_EQ(longest_literal, 20u);
    EXPECT_EQ(length(PROVERBS[18].literal), 20u);
    EXPECT_EQ(shortest_proverb, 6u);
    EXPECT_EQ(PROVERBS[20].proverb, "산 넘어 산");
    EXPECT_EQ(shortest_meaning, 12u);
    EXPECT_EQ(PROVERBS[30].meaning, "뿌린 대로 거두게 된다");

    ASSERT_EQ(ALL_PROVERBS().size(), 40u);
    ASSERT_EQ(ALL_MEANINGS().size(), 40u);
    for (std::size_t i = 0; i < PROVERBS.size(); ++i) {
        EXPECT_EQ(ALL_PROVERBS()[i], PROVERBS[i].proverb);
        EXPECT_EQ(ALL_MEANINGS()[i], PROVERBS[i].meaning);
    }
    EXPECT_EQ(PROVERBS.front().proverb, "가는 말이 고와야 오는 말이 곱다");
    EXPECT_EQ(PROVERBS.back().literal, "우물에서는 숭늉을 뜰 수 없다");
}

// Checks one question against the rules of its kind; returns the bank entry it is about.
const ProverbEntry* check_question(const family::Trial& trial, int level_index) {
    EXPECT_EQ(trial.options.size(), 4u);
    EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), 4u);
    EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), trial.answer), 1);
    EXPECT_GE(trial.correct_index, 0);
    EXPECT_LT(trial.correct_index, 4);
    EXPECT_EQ(trial.options.at(static_cast<std::size_t>(trial.correct_index)), trial.answer);
    EXPECT_TRUE(trial.image.empty() && trial.images.empty() && trial.option_images.empty());
    EXPECT_TRUE(trial.study_text.empty());
    EXPECT_EQ(trial.option_kinds.size(), trial.options.size());
    if (trial.option_kinds.size() != trial.options.size()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        EXPECT_EQ(trial.option_kinds[i] == "correct", static_cast<int>(i) == trial.correct_index);
    }

    if (is_reverse(trial)) {
        EXPECT_GT(level_index, 5) << "no reverse question in levels 1 to 6";
        const std::string meaning = trial.prompt.substr(REVERSE_PROMPT.size() + 1);
        EXPECT_EQ(meaning.find('\n'), std::string::npos) << "exactly two lines";
        const ProverbEntry* entry = entry_by_meaning(meaning);
        EXPECT_NE(entry, nullptr) << meaning;
        if (entry == nullptr) {
            return nullptr;
        }
        EXPECT_EQ(trial.answer, entry->proverb);
        EXPECT_EQ(trial.kind, "reverse");
        EXPECT_EQ(trial.item, entry->proverb);
        for (std::size_t i = 0; i < trial.options.size(); ++i) {
            EXPECT_NE(entry_by_proverb(trial.options[i]), nullptr) << trial.options[i];
            if (trial.options[i] != trial.answer) {
                EXPECT_EQ(trial.option_kinds[i], "other");
            }
        }
        return entry;
    }

    const ProverbEntry* entry = entry_by_proverb(trial.prompt);
    EXPECT_NE(entry, nullptr) << trial.prompt;
    if (entry == nullptr) {
        return nullptr;
    }
    EXPECT_EQ(trial.answer, entry->meaning);
    EXPECT_EQ(trial.kind, "meaning");
    EXPECT_EQ(trial.item, entry->proverb);
    int literal = 0;
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        const std::string& option = trial.options[i];
        EXPECT_EQ(trial.option_kinds[i] == "literal", option == entry->literal) << option;
        if (option == entry->literal) {
            ++literal;
        } else {
            EXPECT_NE(entry_by_meaning(option), nullptr) << "neither a meaning nor own literal";
            if (option != trial.answer) {
                EXPECT_EQ(trial.option_kinds[i], "other");
            }
        }
    }
    if (level_index >= 12) {
        EXPECT_EQ(literal, 1) << "from level 13 every meaning question offers the literal";
    }
    return entry;
}

TEST(LevelManager, EveryGeneratedQuestionKeepsTheRulesOfItsKind) {
    const LevelManager manager;
    family::QuestionRandom random(20240501);
    struct Tally {
        int meaning = 0, with_literal = 0, reverse = 0;
    };
    std::map<int, Tally> by_band;  // keyed by the band's first level index
    std::array<int, 4> answer_positions{};
    constexpr int ROUNDS = 60;
    for (int round = 0; round < ROUNDS; ++round) {
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            const std::vector<family::Trial> trials = manager.level_trials(level, random);
            ASSERT_EQ(trials.size(), 5u);
            const int band = level <= 5 ? 0 : level <= 11 ? 6 : level <= 16 ? 12 : 17;
            std::set<const ProverbEntry*> used;
            for (const family::Trial& trial : trials) {
                const ProverbEntry* entry = check_question(trial, level);
                used.insert(entry);
                ++answer_positions[static_cast<std::size_t>(trial.correct_index)];
                Tally& tally = by_band[band];
                if (is_reverse(trial)) {
                    ++tally.reverse;
                } else {
                    ++tally.meaning;
                    if (entry != nullptr &&
                        std::count(trial.options.begin(), trial.options.end(), entry->literal)) {
                        ++tally.with_literal;
                    }
                }
            }
            EXPECT_EQ(used.size(), 5u) << "five different proverbs in a level";
        }
    }
    // The mix follows the schedule (fixed seed, so these are exact runs, not flaky samples).
    const auto ratio = [](int part, int whole) { return static_cast<double>(part) / whole; };
    const std::map<int, std::pair<double, double>> schedule{
        {0, {0.35, 0.0}}, {6, {0.7, 0.2}}, {12, {1.0, 0.3}}, {17, {1.0, 0.45}}};
    for (const auto& [band, expected] : schedule) {
        const Tally& tally = by_band[band];
        const int questions = tally.meaning + tally.reverse;
        EXPECT_NEAR(ratio(tally.with_literal, tally.meaning), expected.first, 0.06) << band;
        EXPECT_NEAR(ratio(tally.reverse, questions), expected.second, 0.06) << band;
    }
    // The right answer lands on every button alike.
    const int total = ROUNDS * TOTAL_LEVELS * TRIALS_PER_LEVEL;
    for (const int count : answer_positions) {
        EXPECT_NEAR(ratio(count, total), 0.25, 0.03);
    }
}

// An independent replay of a level from the same generator: sample five entries, then per
// entry one reverse draw; a meaning question takes its literal draw, shuffles the other
// meanings and then its options; a reverse question shuffles the other proverbs and its
// options. Any change in the order of the draws makes the questions differ.
std::vector<family::Trial> replay_level(std::mt19937_64& random, int level_index) {
    const LevelConfig config = get_level_config(level_index);
    const std::vector<ProverbEntry> bank(PROVERBS.begin(), PROVERBS.end());
    std::vector<family::Trial> trials;
    for (const ProverbEntry& entry : sample_distinct(bank, 5, random)) {
        family::Trial trial;
        std::vector<std::string> others;
        if (uniform_draw(random) < config.reverse_ratio) {
            trial.prompt = std::string(REVERSE_PROMPT) + "\n" + std::string(entry.meaning);
            trial.answer = entry.proverb;
            trial.options = {std::string(entry.proverb)};
            for (const ProverbEntry& other : PROVERBS) {
                if (other.proverb != entry.proverb) {
                    others.emplace_back(other.proverb);
                }
            }
        } else {
            trial.prompt = entry.proverb;
            trial.answer = entry.meaning;
            trial.options = {std::string(entry.meaning)};
            if (uniform_draw(random) < config.literal_ratio) {
                trial.options.emplace_back(entry.literal);
            }
            for (const ProverbEntry& other : PROVERBS) {
                if (other.meaning != entry.meaning) {
                    others.emplace_back(other.meaning);
                }
            }
        }
        shuffle_in_place(others, random);
        for (std::size_t i = 0; trial.options.size() < 4; ++i) {
            trial.options.push_back(others[i]);
        }
        shuffle_in_place(trial.options, random);
        trials.push_back(trial);
    }
    return trials;
}

TEST(LevelManager, ConsumesDrawsInTheFixedOrderAcrossLevels) {
    for (const std::uint64_t seed : {1ULL, 77ULL, 0xDEADBEEFULL}) {
        const LevelManager manager;
        family::QuestionRandom random(seed);
        std::mt19937_64 replay(seed);
        int reverse_seen = 0, literal_seen = 0;
        // Consecutive levels share one generator, so every level must leave it where the
        // replay does.
        for (const int level : {0, 3, 6, 11, 12, 16, 17, 19, 19, 8}) {
            const std::vector<family::Trial> trials = manager.level_trials(level, random);
            const std::vector<family::Trial> expected = replay_level(replay, level);
            ASSERT_EQ(trials.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const family::Trial& trial = trials[i];
                EXPECT_EQ(trial.prompt, expected[i].prompt)
                    << "seed " << seed << " level " << level;
                EXPECT_EQ(trial.options, expected[i].options)
                    << "seed " << seed << " level " << level;
                reverse_seen += is_reverse(trial);
                literal_seen += !is_reverse(trial) && trial.options.size() == 4 &&
                                std::count(trial.options.begin(), trial.options.end(),
                                           std::string(entry_by_proverb(trial.prompt)->literal));
            }
        }
        // Both branches ran, so the replay exercised both kinds of question.
        EXPECT_GT(reverse_seen, 0);
        EXPECT_GT(literal_seen, 0);
    }
}

TEST(RandomOperations, ShuffleAndSampleAreUniformOverOrders) {
    std::mt19937_64 random(12345);
    std::map<std::vector<int>, int> permutations;
    constexpr int SHUFFLES = 24000;
    for (int i = 0; i < SHUFFLES; ++i) {
        std::vector<int> items{0, 1, 2, 3};
        shuffle_in_place(items, random);
        ++permutations[items];
    }
    ASSERT_EQ(permutations.size(), 24u);
    for (const auto& [order, count] : permutations) {
        EXPECT_NEAR(count, SHUFFLES / 24, 150);
    }

    // Ordered pairs: a sample that kept the input order would never give (3, 0).
    std::map<std::vector<int>, int> pairs;
    constexpr int SAMPLES = 12000;
    for (int i = 0; i < SAMPLES; ++i) {
        const std::vector<int> pair = sample_distinct(std::vector<int>{0, 1, 2, 3}, 2, random);
        ASSERT_EQ(pair.size(), 2u);
        ASSERT_NE(pair[0], pair[1]);
        ++pairs[pair];
    }
    ASSERT_EQ(pairs.size(), 12u);
    for (const auto& [pair, count] : pairs) {
        EXPECT_NEAR(count, SAMPLES / 12, 120);
    }

    double lowest = 1.0, highest = 0.0, sum = 0.0;
    constexpr int DRAWS = 100000;
    for (int i = 0; i < DRAWS; ++i) {
        const double draw = uniform_draw(random);
        lowest = std::min(lowest, draw);
        highest = std::max(highest, draw);
        sum += draw;
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_LT(highest, 1.0);
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
}

// The engine seeds its random source from the system once per run unless told a seed.
TEST(LevelManager, UnseededGamesDiffer) {
    test_support::TempDir logs;
    family::EngineConfig config;
    config.session_log_dir = logs.path();
    config = family::with_record_files(std::move(config));
    family::ChoiceGame first(config, game_content()), second(config, game_content());
    std::vector<std::string> a, b;
    for (family::ChoiceGame* game : {&first, &second}) {
        std::vector<std::string>& texts = game == &first ? a : b;
        game->start_new_game();
        while (game->state() != family::GameState::LEVEL_COMPLETE) {
            const family::Trial& trial = game->current_trial();
            texts.push_back(trial.prompt);
            texts.insert(texts.end(), trial.options.begin(), trial.options.end());
            game->answer(trial.correct_index);
            while (game->state() == family::GameState::FEEDBACK) game->frame_passed();
        }
        game->close();
    }
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace karubin
