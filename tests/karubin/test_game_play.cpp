// 카루빈 played through the desktop host and SDL's real event queue: its 72-frame feedback, its
// texts, its twenty levels of five questions, and the rows its sessions leave.
#include <gtest/gtest.h>

#include "karubin/content.h"
#include "tests/support/engine_harness.h"

using family::GameState;
using namespace test_support;

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { open(test_config(logs.path())); }
    void TearDown() override {
        host.reset();
        game.reset();
    }
    void open(family::EngineConfig config) {
        host.reset();
        game = std::make_unique<family::ChoiceGame>(std::move(config), karubin::game_content());
        host = std::make_unique<family::DesktopHost>(*game);
    }

    std::vector<std::string> rows() const {
        return read_rows(logs.path() / "sorvel_58_proverb_meaning_sessions.csv");
    }
    int correct_index() const { return game->current_trial().correct_index; }
    // Moves the focus with Down presses to `index` (the buttons stand in one column) and
    // answers with Return, all in one frame.
    void answer_by_keys(int index) {
        for (int i = 0; i < index; ++i) push_key(SDLK_DOWN);
        push_key(SDLK_RETURN);
        frame(*host);
    }
    void start_game() {
        push_key(SDLK_SPACE);
        frame(*host);
    }

    TempDir logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::DesktopHost> host;
};

TEST_F(EngineTest, StartsInMenuWithNoSessionAndCloseThereWritesNothing) {
    EXPECT_EQ(game->state(), GameState::MENU);
    push_quit();
    EXPECT_FALSE(frame(*host));
    EXPECT_TRUE(rows().empty());
}

TEST_F(EngineTest, FeedbackLastsExactly72FramesThenTheNextQuestion) {
    start_game();
    ASSERT_EQ(game->state(), GameState::PLAYING);
    ASSERT_TRUE(game->session_active());

    answer_by_keys(correct_index());  // frame n
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    EXPECT_EQ(game->feedback_text(), "맞았습니다.");
    EXPECT_EQ(game->total_score(), 1);
    frames(*host, 70);  // frames n+1 .. n+70 still show the feedback
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    EXPECT_EQ(game->feedback_timer(), 1);
    frame(*host);  // frame n+71
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->level_info().question, 2);
    EXPECT_EQ(game->keyboard_focus_index(), 0);
}

TEST_F(EngineTest, WrongAnswerShowsTheErrorMessageInItsColour) {
    start_game();
    answer_by_keys((correct_index() + 1) % 4);
    EXPECT_EQ(game->feedback_text(), "글자 그대로의 뜻이 아니라 속뜻을 찾아 보세요.");
    EXPECT_EQ(game->feedback_color(), karubin::COLORS.error);
    EXPECT_EQ(game->total_score(), 0);
    EXPECT_EQ(game->total_trials(), 1);
}

TEST_F(EngineTest, BrowserBuildFeedbackLasts60Frames) {
    open(test_config(logs.path(), 1440, 900, true));
    start_game();
    answer_by_keys(0);
    frames(*host, 58);
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    frame(*host);
    EXPECT_EQ(game->state(), GameState::PLAYING);
}

TEST_F(EngineTest, AFullGameByKeyboardLeavesOneCompletedRow) {
    start_game();
    int expected_correct = 0;
    for (int level = 0; level < karubin::TOTAL_LEVELS; ++level) {
        EXPECT_EQ(game->level_info().level, level + 1);
        int level_score = 0;
        for (int question = 0; question < karubin::TRIALS_PER_LEVEL; ++question) {
            ASSERT_EQ(game->state(), GameState::PLAYING);
            const bool answer_right = (level + question) % 3 != 0;
            const int right = correct_index();
            answer_by_keys(answer_right ? right : (right + 1) % 4);
            expected_correct += answer_right;
            level_score += answer_right;
            frames(*host, karubin::FEEDBACK_DURATION - 1);
        }
        if (level + 1 < karubin::TOTAL_LEVELS) {
            ASSERT_EQ(game->state(), GameState::LEVEL_COMPLETE);
            EXPECT_EQ(
                game->summary_lines(),
                std::vector<std::string>{"이번 단계 점수 " + std::to_string(level_score) + " / 5"});
            push_key(SDLK_ESCAPE);  // does nothing here
            push_key(SDLK_SPACE);
            frame(*host);
        }
    }
    ASSERT_EQ(game->state(), GameState::GAME_COMPLETE);
    EXPECT_FALSE(game->session_active());
    EXPECT_EQ(game->total_trials(), 100);
    EXPECT_EQ(game->total_score(), expected_correct);

    push_quit();  // a later close writes nothing more
    frame(*host);
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 2u);
    const auto fields = split_fields(lines[1]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0], "sorvel_58_proverb_meaning");
    EXPECT_EQ(fields[1], "completed");
    EXPECT_EQ(fields[5], "ko");
    EXPECT_EQ(std::stoi(fields[7]) + std::stoi(fields[8]), 100);
    EXPECT_EQ(fields[7], std::to_string(expected_correct));
    EXPECT_EQ(fields[11], std::to_string(expected_correct));
}

TEST_F(EngineTest, EscapeDuringFeedbackStopsButTheCountdownRunsOn) {
    start_game();
    answer_by_keys(correct_index());
    push_key(SDLK_ESCAPE);
    frame(*host);
    EXPECT_EQ(game->state(), GameState::MENU);
    EXPECT_FALSE(game->session_active());
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[1], "stopped");

    // A new game started before the countdown ends keeps the old message until it does.
    start_game();
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_GT(game->feedback_timer(), 0);
    EXPECT_EQ(game->total_trials(), 0);
    frames(*host, 80);
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->feedback_timer(), 0);
    EXPECT_EQ(game->level_info().question, 1);
}

TEST_F(EngineTest, GameCompleteReturnsToMenuAndANewGameStartsAfresh) {
    start_game();
    // Played to the end with every fifth answer wrong: 80 of 100.
    for (int level = 0; level < karubin::TOTAL_LEVELS; ++level) {
        for (int question = 0; question < karubin::TRIALS_PER_LEVEL; ++question) {
            const int right = correct_index();
            answer_by_keys(question == 0 ? (right + 1) % 4 : right);
            frames(*host, karubin::FEEDBACK_DURATION - 1);
        }
        if (game->state() == GameState::LEVEL_COMPLETE) start_game();
    }
    ASSERT_EQ(game->state(), GameState::GAME_COMPLETE);
    EXPECT_EQ(game->total_summary_line(), "전체 점수 80 / 100");
    EXPECT_FALSE(game->session_active());
    push_key(SDLK_ESCAPE);  // does nothing here
    frame(*host);
    EXPECT_EQ(game->state(), GameState::GAME_COMPLETE);
    push_key(SDLK_RETURN);
    frame(*host);
    EXPECT_EQ(game->state(), GameState::MENU);
    push_click(100, 100);
    frame(*host);
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->total_score(), 0);
    EXPECT_EQ(game->total_trials(), 0);
    EXPECT_TRUE(game->session_active());
}

}  // namespace
