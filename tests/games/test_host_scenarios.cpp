// The desktop host's scenarios, run over every game of the family with SDL's dummy driver: keys,
// presses, fingers and the wheel as the engine's operations, on a one-column board (카루빈) and a
// 2 x 2 board (색깔 찾기), and the rows that closing leaves.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "family/hosts/desktop_host.h"
#include "karubin/content.h"
#include "sibling_game/colour_quiz_content.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/engine_harness.h"

using family::GameState;
using namespace test_support;

namespace {

struct GameCase {
    const char* name;
    family::EngineConfig (*config)(const std::filesystem::path& log_dir);
    family::GameContent (*content)();
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.name;
}

family::EngineConfig karubin_config(const std::filesystem::path& log_dir) {
    return test_config(log_dir);
}
family::EngineConfig colour_quiz_config(const std::filesystem::path& log_dir) {
    return quiz_config(log_dir);
}

class HostScenarioTest : public ::testing::TestWithParam<GameCase> {
protected:
    void SetUp() override {
        game = std::make_unique<family::ChoiceGame>(GetParam().config(logs.path()),
                                                    GetParam().content());
        host = std::make_unique<family::DesktopHost>(*game);
    }
    void TearDown() override {
        host.reset();
        game.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    bool frame() { return host->run_frame(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    std::vector<std::string> rows() const {
        return read_rows(logs.path() / (game->config().session_name + "_sessions.csv"));
    }
    int correct() const { return game->current_trial().correct_index; }
    // Space starts the game, and one more press each goes through level 1's study screens.
    void start_game() {
        const std::size_t screens = GetParam().content().levels->study_screens(0).size();
        for (std::size_t i = 0; i <= screens; ++i) push_key(SDLK_SPACE);
        frame();
        ASSERT_EQ(game->state(), GameState::PLAYING);
        ASSERT_FALSE(game->level_study_active());
    }
    // Moves the focus to `index` with arrows (whatever the board's shape) and answers with
    // Return, all in one frame.
    void answer_by_keys(int index) {
        const auto& rects = game->option_rects();
        const core::Rect& target = rects[static_cast<std::size_t>(index)];
        if (target.x > rects[0].x) push_key(SDLK_RIGHT);
        for (std::size_t i = 1; i < rects.size(); ++i) {
            if (rects[i].x == rects[0].x && rects[i].y <= target.y) push_key(SDLK_DOWN);
        }
        push_key(SDLK_RETURN);
        frame();
    }

    TempDir logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::DesktopHost> host;
};

TEST_P(HostScenarioTest, CloseFollowedByKeysInOneFrameDropsTheKeys) {
    start_game();
    push_quit();
    push_key(SDLK_DOWN);
    push_key(SDLK_RETURN);
    EXPECT_FALSE(frame());
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->keyboard_focus_index(), 0);
    EXPECT_EQ(game->total_trials(), 0);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_TRUE(rows()[1].starts_with(game->config().session_name + ",stopped,"));
}

TEST_P(HostScenarioTest, ClosingOnTheLevelCompleteScreenWritesOneStoppedRow) {
    start_game();
    const int questions = game->level_info().total_questions;
    for (int question = 0; question < questions; ++question) {
        answer_by_keys(correct());
        frames(game->config().feedback_duration - 1);
    }
    ASSERT_EQ(game->state(), GameState::LEVEL_COMPLETE);
    EXPECT_TRUE(game->session_active());
    push_key(SDLK_ESCAPE);  // does nothing here
    frame();
    EXPECT_EQ(game->state(), GameState::LEVEL_COMPLETE);
    push_quit();
    frame();
    ASSERT_EQ(rows().size(), 2u);
    const auto fields = split_fields(rows()[1]);
    EXPECT_EQ(fields[1], "stopped");
    EXPECT_EQ(fields[7], std::to_string(questions));
    EXPECT_EQ(fields[11], std::to_string(questions));
}

TEST_P(HostScenarioTest, GuideScreenKeysPressesAndWheel) {
    push_key(SDLK_i);
    frame();
    ASSERT_EQ(game->state(), GameState::LICENSE);
    push_wheel(1);  // towards the top at offset 0 stays 0
    frame();
    EXPECT_EQ(game->license_scroll_offset(), 0);
    push_wheel(-3);
    push_wheel(-2);
    frame();
    EXPECT_EQ(game->license_scroll_offset(), 5);
    push_wheel(2);
    push_key(SDLK_SPACE);  // does nothing on the guide
    push_key(SDLK_RETURN);
    frame();
    EXPECT_EQ(game->license_scroll_offset(), 3);
    EXPECT_EQ(game->state(), GameState::LICENSE);
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(game->state(), GameState::MENU);

    push_wheel(-4);  // the wheel does nothing outside the guide
    push_key(SDLK_i);
    frame();
    EXPECT_EQ(game->license_scroll_offset(), 3);  // survives leaving and reopening
    push_click(5, 5);                             // a press anywhere returns to the menu
    frame();
    EXPECT_EQ(game->state(), GameState::MENU);

    push_key(SDLK_SPACE);
    push_key(SDLK_i);  // only the menu opens the guide
    frame();
    EXPECT_EQ(game->state(), GameState::PLAYING);
}

TEST_P(HostScenarioTest, PressesInGapsOrWithOtherButtonsDoNothing) {
    start_game();
    push_key(SDLK_DOWN);
    frame();
    const int focus = game->keyboard_focus_index();
    ASSERT_NE(focus, 0);
    const auto& r = game->option_rects();
    push_click(r[0].centerx(), r[0].bottom() + 12);  // the gap below the first button
    push_click(r[0].right() + 5, r[0].centery());    // beside it: a gap or the board's margin
    push_click(r[1].centerx(), r[1].bottom());       // the first gap pixel
    push_click(game->board_rect().centerx(), game->board_rect().centery());
    push_click(5, r.back().centery());  // left of the buttons
    push_click(r.back().centerx(), r.back().centery(), SDL_BUTTON_RIGHT);
    push_click(r.back().centerx(), r.back().centery(), SDL_BUTTON_MIDDLE);
    push_key(SDLK_KP_ENTER);
    push_key(SDLK_a);
    frame();
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->total_trials(), 0);
    EXPECT_EQ(game->keyboard_focus_index(), focus);

    const int last = static_cast<int>(r.size()) - 1;
    push_click(r.back().x, r.back().bottom() - 1);  // the button's last row counts
    frame();
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    EXPECT_EQ(game->total_trials(), 1);
    EXPECT_EQ(game->total_score(), correct() == last ? 1 : 0);
}

TEST_P(HostScenarioTest, InputDuringTheFeedbackCannotAnswerTwice) {
    start_game();
    answer_by_keys(0);
    const auto& r = game->option_rects();
    push_click(r[1].centerx(), r[1].centery());
    push_finger(0.5f, 0.5f);
    push_key(SDLK_SPACE);
    push_key(SDLK_RETURN);
    push_key(SDLK_DOWN);
    frame();
    EXPECT_EQ(game->total_trials(), 1);
    EXPECT_EQ(game->keyboard_focus_index(), 0);
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
}

TEST_P(HostScenarioTest, HeldKeysActOnceAndFingersAnswerByPosition) {
    start_game();
    const int one_step =
        family::move_rect_focus(game->option_rects(), 0, family::FocusDirection::DOWN);
    ASSERT_NE(one_step, 0);
    push_key(SDLK_DOWN);
    push_key(SDLK_DOWN, true);
    push_key(SDLK_DOWN, true);
    frame();
    EXPECT_EQ(game->keyboard_focus_index(), one_step);

    const int last = static_cast<int>(game->option_rects().size()) - 1;
    const core::Rect button = game->option_rects().back();
    const family::EngineConfig& config = game->config();
    push_finger(static_cast<float>(button.centerx()) / static_cast<float>(config.screen_width),
                static_cast<float>(button.centery()) / static_cast<float>(config.screen_height));
    frame();
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    EXPECT_EQ(game->total_score(), correct() == last ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryGame, HostScenarioTest,
    ::testing::Values(GameCase{"karubin", karubin_config, karubin::game_content},
                      GameCase{"colour_quiz", colour_quiz_config, colour_quiz::game_content}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

}  // namespace
