// The engine's progress through a game's levels, run over every game of the family: each level
// drawn once, in order, from the one random source; the question and level indices, the level's
// and the game's scores, the level's end, and the answer log's row for every answer. No window
// and no SDL.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "family/engine/choice_game.h"
#include "family/logging/record_files.h"
#include "karubin/content.h"
#include "sibling_game/colour_quiz_content.h"
#include "tests/support/log_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using family::GameState;

struct GameCase {
    const char* name;
    family::GameContent (*content)();
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.name;
}

class ProgressTest : public ::testing::TestWithParam<GameCase> {
protected:
    static constexpr std::uint64_t SEED = 11;

    family::EngineConfig config() const {
        family::EngineConfig config;
        config.session_log_dir = logs.path();
        config.question_seed = SEED;
        return family::with_record_files(std::move(config));
    }

    test_support::TempDir logs;
};

void pass_feedback(family::ChoiceGame& game) {
    while (game.state() == GameState::FEEDBACK) game.frame_passed();
}

TEST_P(ProgressTest, BeforeTheFirstLevelThereIsNoQuestionToAnswer) {
    family::ChoiceGame game(config(), GetParam().content());
    EXPECT_TRUE(game.current_trial().options.empty());
    const family::LevelInfo info = game.level_info();
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.question, 1);
    EXPECT_EQ(info.total_questions, 0);
    EXPECT_EQ(info.score, 0);
    game.answer(0);
    EXPECT_EQ(game.total_trials(), 0);
    EXPECT_EQ(game.state(), GameState::MENU);
}

// A whole game: every level's questions are the content's for that level from one source seeded
// once; wrong and impossible answers score nothing; the last question stays on screen when the
// level ends; the summary and the totals add up; after the last level the game is complete.
TEST_P(ProgressTest, AWholeGameStepsThroughEveryLevelOnceAndKeepsTheScores) {
    const family::GameContent content = GetParam().content();
    family::ChoiceGame game(config(), content);
    family::QuestionRandom replay(SEED);
    int total_right = 0, total_answers = 0;

    game.start_new_game();
    for (int level = 0; level < content.levels->level_count(); ++level) {
        const std::vector<family::Trial> expected = content.levels->level_trials(level, replay);
        const int count = static_cast<int>(expected.size());
        for (std::size_t s = 0; s < content.levels->study_screens(level).size(); ++s) game.press();
        int level_right = 0;
        for (int q = 0; q < count; ++q) {
            if (game.study_phase()) game.press();
            ASSERT_EQ(game.state(), GameState::PLAYING) << "level " << level << " question " << q;
            const family::Trial& trial = game.current_trial();
            EXPECT_EQ(trial.prompt, expected[static_cast<std::size_t>(q)].prompt);
            EXPECT_EQ(trial.options, expected[static_cast<std::size_t>(q)].options);
            ASSERT_EQ(trial.option_kinds.size(), trial.options.size());
            EXPECT_EQ(trial.option_kinds[static_cast<std::size_t>(trial.correct_index)], "correct");
            const family::LevelInfo info = game.level_info();
            EXPECT_EQ(info.level, level + 1);
            EXPECT_EQ(info.question, q + 1);
            EXPECT_EQ(info.total_questions, count);
            EXPECT_EQ(info.score, level_right);

            const int right = trial.correct_index;
            const int options = static_cast<int>(trial.options.size());
            for (const int impossible : {-1, options, 1000}) {
                game.answer(impossible);
                EXPECT_EQ(game.state(), GameState::PLAYING) << impossible;
            }
            const bool answer_right = (level + q) % 3 != 0;
            game.answer(answer_right ? right : (right + 1) % options);
            ++total_answers;
            if (answer_right) ++level_right, ++total_right;
            EXPECT_EQ(game.level_info().score, level_right);
            pass_feedback(game);
        }
        EXPECT_EQ(game.level_info().question, count) << "the index never steps past the last";
        EXPECT_EQ(game.current_trial().prompt, expected.back().prompt);
        ASSERT_EQ(game.summary_lines().size(), 1u);
        EXPECT_TRUE(game.summary_lines()[0].ends_with(" " + std::to_string(level_right) + " / " +
                                                      std::to_string(count)));
        const bool last = level + 1 == content.levels->level_count();
        EXPECT_EQ(game.state(), last ? GameState::GAME_COMPLETE : GameState::LEVEL_COMPLETE);
        game.next_level();
    }
    EXPECT_EQ(game.state(), GameState::GAME_COMPLETE) << "no level after the last";
    EXPECT_EQ(game.total_score(), total_right);
    EXPECT_EQ(game.total_trials(), total_answers);

    // A new game starts again at level 1 with its scores at 0.
    game.press();
    game.start_new_game();
    EXPECT_EQ(game.level_info().level, 1);
    EXPECT_EQ(game.level_info().score, 0);
    EXPECT_EQ(game.total_trials(), 0);
    game.close();
}

// Every answer leaves one row: its level and question, the game's kinds and item, the position
// and kind of the chosen option, and the time from the moment the question accepted an answer
// (not from a study screen, a study phase or the previous feedback), less the time the screen
// was out of sight. The rows agree with the session's row.
TEST_P(ProgressTest, EveryAnswerLeavesARowThatAgreesWithTheSessionRow) {
    using namespace std::chrono_literals;
    using Monotonic = family::ChoiceGame::MonotonicClock;
    Monotonic::time_point monotonic{};
    auto wall = family::SessionLogger::Clock::now();
    family::ChoiceGame game(
        config(), GetParam().content(), [&wall] { return wall += 1700ms; },
        [&monotonic] { return monotonic; });
    const auto advance = [&monotonic](std::chrono::milliseconds ms) { monotonic += ms; };

    struct Expected {
        int level, question;
        std::string kind, item;
        int chosen;
        std::string chosen_kind;
        bool correct;
        long long response_ms;
    };
    std::vector<Expected> expected;
    game.start_new_game();
    int answers = 0;
    while (game.state() != GameState::GAME_COMPLETE) {
        if (game.state() == GameState::LEVEL_COMPLETE) {
            advance(2s);
            game.next_level();
        }
        while (game.level_study_active()) {
            advance(700ms);
            game.press();
        }
        if (game.study_phase()) {
            advance(900ms);
            game.press();
        }
        ASSERT_EQ(game.state(), GameState::PLAYING);
        long long response = 0;
        switch (answers % 4) {
            case 0:  // in sight throughout
                advance(1234ms), response = 1234;
                break;
            case 1:  // minimised for a while in the middle
                advance(300ms), game.screen_hidden(), advance(5s), game.screen_shown();
                game.screen_shown();  // a repeat changes nothing
                advance(200ms), response = 500;
                break;
            case 2:  // hidden since the last feedback, back after the question came
                advance(400ms), game.screen_shown(), advance(650ms), response = 650;
                break;
            case 3:  // answered while hidden (the key waited in the queue)
                advance(800ms), game.screen_hidden(), game.screen_hidden(), advance(3s);
                response = 800;
                break;
        }
        const family::Trial trial = game.current_trial();
        const family::LevelInfo info = game.level_info();
        const int chosen = answers % static_cast<int>(trial.options.size());
        ASSERT_EQ(trial.option_kinds.size(), trial.options.size());
        EXPECT_FALSE(trial.kind.empty());
        EXPECT_FALSE(trial.item.empty());
        expected.push_back({info.level, info.question, trial.kind, trial.item, chosen + 1,
                            trial.option_kinds[static_cast<std::size_t>(chosen)],
                            chosen == trial.correct_index, response});
        game.answer(chosen);
        ++answers;
        if (answers % 4 == 0) game.screen_shown();   // after the answer given while hidden
        if (answers % 4 == 2) game.screen_hidden();  // hidden during the feedback
        advance(1s);
        pass_feedback(game);
    }
    EXPECT_EQ(game.logged_answers(), answers);

    const std::vector<std::string> sessions =
        test_support::read_rows(game.session_logger().log_file_path());
    ASSERT_EQ(sessions.size(), 2u);
    const std::vector<std::string> session = test_support::split_fields(sessions[1]);
    const std::vector<std::string> rows =
        test_support::read_rows(game.answer_logger().log_file_path());
    ASSERT_EQ(rows.size(), expected.size() + 1);
    EXPECT_EQ(rows[0],
              "game,player,session_started_at,answered_at,level,question,kind,item,chosen,"
              "chosen_kind,correct,response_ms");
    const std::regex DATE_TIME("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d");
    int right = 0;
    std::string previous_time = session[2];
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const std::vector<std::string> fields = test_support::split_fields(rows[i + 1]);
        ASSERT_EQ(fields.size(), 12u) << rows[i + 1];
        EXPECT_EQ(fields[0], game.config().session_name);
        EXPECT_EQ(fields[1], "");
        EXPECT_EQ(fields[2], session[2]) << "the session row's started_at";
        EXPECT_TRUE(std::regex_match(fields[3], DATE_TIME)) << fields[3];
        EXPECT_GT(fields[3], previous_time) << "each answer later than the last";
        previous_time = fields[3];
        EXPECT_EQ(fields[4], std::to_string(e.level));
        EXPECT_EQ(fields[5], std::to_string(e.question));
        EXPECT_EQ(fields[6], e.kind);
        EXPECT_EQ(fields[7], e.item);
        EXPECT_EQ(fields[8], std::to_string(e.chosen));
        EXPECT_EQ(fields[9], e.chosen_kind);
        EXPECT_EQ(fields[10], e.correct ? "1" : "0");
        EXPECT_EQ(fields[11], std::to_string(e.response_ms)) << "answer " << i;
        right += e.correct;
    }
    EXPECT_LT(previous_time, session[3]) << "the session ends after its last answer";
    EXPECT_EQ(session[1], "completed");
    EXPECT_EQ(session[7], std::to_string(right));
    EXPECT_EQ(session[8], std::to_string(answers - right));
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ProgressTest,
                         ::testing::Values(GameCase{"karubin", karubin::game_content},
                                           GameCase{"colour_quiz", colour_quiz::game_content}),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
