// 카루빈's answer log from a whole game played through the engine: each row names the question's
// kind and proverb, and calls the chosen option "literal" exactly when its text is that
// proverb's literal reading.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "family/engine/choice_game.h"
#include "family/logging/record_files.h"
#include "karubin/content.h"
#include "karubin/levels.h"
#include "tests/support/log_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using family::GameState;

const karubin::ProverbEntry* entry_by_proverb(const std::string& proverb) {
    for (const karubin::ProverbEntry& entry : karubin::PROVERBS) {
        if (entry.proverb == proverb) return &entry;
    }
    return nullptr;
}

TEST(AnswerLogTest, ALiteralChoiceIsLoggedAsLiteralAndNothingElseIs) {
    test_support::TempDir logs;
    family::EngineConfig config;
    config.session_name = "sorvel_58_proverb_meaning";
    config.session_log_dir = logs.path();
    config.question_seed = 58;
    family::ChoiceGame game(family::with_record_files(config), karubin::game_content());

    // Where the literal reading is offered, every other time it is chosen; otherwise the
    // options are taken in turn.
    std::vector<std::string> chosen_texts;
    int offered = 0;
    game.start_new_game();
    while (game.state() != GameState::GAME_COMPLETE) {
        if (game.state() == GameState::LEVEL_COMPLETE) game.next_level();
        ASSERT_EQ(game.state(), GameState::PLAYING);
        const family::Trial trial = game.current_trial();
        int chosen = static_cast<int>(chosen_texts.size()) % 4;
        const karubin::ProverbEntry* entry = entry_by_proverb(trial.item);
        ASSERT_NE(entry, nullptr) << trial.item;
        for (std::size_t i = 0; i < trial.options.size(); ++i) {
            if (trial.options[i] == entry->literal && offered++ % 2 == 0) {
                chosen = static_cast<int>(i);
            }
        }
        chosen_texts.push_back(trial.options[static_cast<std::size_t>(chosen)]);
        game.answer(chosen);
        while (game.state() == GameState::FEEDBACK) game.frame_passed();
    }

    const std::vector<std::string> rows =
        test_support::read_rows(game.answer_logger().log_file_path());
    ASSERT_EQ(rows.size(), 101u);
    int literal_rows = 0, other_wrong_rows = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> fields = test_support::split_fields(rows[i]);
        ASSERT_EQ(fields.size(), 12u) << rows[i];
        const std::string& kind = fields[6];
        EXPECT_TRUE(kind == "meaning" || kind == "reverse") << kind;
        const karubin::ProverbEntry* entry = entry_by_proverb(fields[7]);
        ASSERT_NE(entry, nullptr) << fields[7];
        const std::string& text = chosen_texts[i - 1];
        const std::string& chosen_kind = fields[9];
        EXPECT_EQ(chosen_kind == "literal", text == entry->literal) << rows[i];
        const std::string_view right = kind == "meaning" ? entry->meaning : entry->proverb;
        EXPECT_EQ(chosen_kind == "correct", text == right) << rows[i];
        EXPECT_EQ(fields[10], text == right ? "1" : "0") << rows[i];
        if (chosen_kind != "correct" && chosen_kind != "literal") {
            EXPECT_EQ(chosen_kind, "other");
            ++other_wrong_rows;
        }
        literal_rows += chosen_kind == "literal";
    }
    // Both kinds of wrong answer were played, so neither rule above held by default.
    EXPECT_GT(literal_rows, 0);
    EXPECT_GT(other_wrong_rows, 0);
}

}  // namespace
