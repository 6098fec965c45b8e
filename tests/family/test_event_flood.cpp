// Ten thousand events queued for one frame of the sibling game on the desktop host (keys,
// presses, wheel, fingers, window events, odd values included): one frame drains them all, the
// state stays one the rules allow, and the frames after it run on as usual.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "family/hosts/desktop_host.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/quiz_pictures.h"
#include "tests/support/sdl_events.h"

using family::GameState;
using namespace test_support;

namespace {

constexpr int FLOOD = 10000;

int queued_events() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void push_finger_event(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.x = x;
    event.tfinger.y = y;
    push(event);
}

class EventFloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<family::ChoiceGame>(quiz_config(logs.path()),
                                                    colour_quiz::game_content());
        host = std::make_unique<family::DesktopHost>(*game);
        frame();  // the window's own start-up events
        ASSERT_EQ(queued_events(), 0);
    }
    void TearDown() override {
        host.reset();
        game.reset();
    }

    bool frame() { return host->run_frame(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // Everything a player, a stuck key or a broken driver could queue, except Escape, "i"
    // and window closing, which end the play being checked. Presses land on the answer
    // buttons, beside them and far off the screen.
    void push_mixed_flood(unsigned seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const SDL_Keycode KEYS[] = {SDLK_LEFT,  SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN,
                                    SDLK_SPACE, SDLK_a,     SDLK_z,  SDLK_TAB,  SDLK_F1};
        const float ODD[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -1e30f, 2.5f, -0.0f};
        const int width = host->screen()->w;
        const int height = host->screen()->h;
        for (int i = 0; i < FLOOD; ++i) {
            switch (pick(8)) {
                case 0:
                case 1:
                    push_key(KEYS[pick(10)], pick(4) == 0);
                    break;
                case 2: {
                    if (!game->option_rects().empty() && pick(2) == 0) {
                        const core::Rect& r = game->option_rects()[static_cast<std::size_t>(
                            pick(static_cast<int>(game->option_rects().size())))];
                        push_click(r.centerx(), r.centery(),
                                   pick(3) == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
                    } else {
                        push_click(pick(3 * width) - width, pick(3 * height) - height);
                    }
                    break;
                }
                case 3:
                    push_click(pick(2) ? INT_MIN : INT_MAX, pick(2) ? INT_MIN : INT_MAX);
                    break;
                case 4:
                    push_wheel(pick(2) ? 1 : -1);
                    break;
                case 5:
                    push_finger_event(pick(2) ? SDL_FINGERDOWN : SDL_FINGERMOTION,
                                      static_cast<float>(pick(1001)) / 1000.0f,
                                      static_cast<float>(pick(1001)) / 1000.0f);
                    break;
                case 6:
                    push_finger_event(SDL_FINGERDOWN, ODD[pick(5)], ODD[pick(5)]);
                    break;
                default:
                    push_window_event(SDL_WINDOWEVENT_EXPOSED);
                    break;
            }
        }
        ASSERT_EQ(queued_events(), FLOOD) << "SDL's queue did not take the whole flood";
    }

    // One answer at most, counted once in the totals and once in the session.
    void expect_one_answer() {
        EXPECT_EQ(game->state(), GameState::FEEDBACK);
        EXPECT_EQ(game->total_trials(), 1);
        EXPECT_LE(game->total_score(), 1);
        const auto& metrics = game->session_logger().metrics();
        EXPECT_EQ(metrics.at("correct_actions") + metrics.at("wrong_actions"), 1);
        EXPECT_EQ(metrics.at("score"), game->total_score());
    }

    void expect_valid_focus() {
        ASSERT_FALSE(game->option_rects().empty());
        EXPECT_GE(game->keyboard_focus_index(), 0);
        EXPECT_LT(game->keyboard_focus_index(), static_cast<int>(game->option_rects().size()));
    }

    // The frames after the flood: the feedback counts down one per frame to the next question,
    // which then answers normally.
    void expect_play_goes_on() {
        EXPECT_EQ(game->feedback_timer(), game->config().feedback_duration - 1);
        frames(game->config().feedback_duration - 2);
        EXPECT_EQ(game->state(), GameState::FEEDBACK);
        frame();
        ASSERT_EQ(game->state(), GameState::PLAYING);
        EXPECT_EQ(game->level_info().question, 2);
        EXPECT_EQ(game->keyboard_focus_index(), 0);
        push_key(SDLK_DOWN);
        push_key(SDLK_RETURN);
        frame();
        EXPECT_EQ(game->state(), GameState::FEEDBACK);
        EXPECT_EQ(game->total_trials(), 2);
        EXPECT_EQ(queued_events(), 0);
    }

    QuizPictures pictures;
    TempDir logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::DesktopHost> host;
};

TEST_F(EventFloodTest, FloodDuringAQuestionAnswersItOnceAndPlayGoesOn) {
    for (int i = 0; i < 5; ++i) push_key(SDLK_SPACE);  // the start and four study screens
    frame();
    ASSERT_EQ(game->state(), GameState::PLAYING);
    ASSERT_FALSE(game->study_phase() || game->level_study_active());

    push_mixed_flood(1);
    EXPECT_TRUE(frame());
    EXPECT_EQ(queued_events(), 0) << "one frame handles every queued event";
    expect_one_answer();
    expect_valid_focus();
    EXPECT_TRUE(game->session_active());
    expect_play_goes_on();
    EXPECT_TRUE(read_rows(game->session_logger().log_file_path()).empty());
}

// The flood's presses start the game, go through the study screens and answer once.
class MenuFloodTest : public EventFloodTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(MenuFloodTest, StartsOneGameAndAnswersOnce) {
    push_mixed_flood(GetParam());
    EXPECT_TRUE(frame());
    EXPECT_EQ(queued_events(), 0);
    EXPECT_FALSE(game->level_study_active());
    expect_one_answer();
    expect_valid_focus();
    EXPECT_EQ(game->level_info().level, 1);
    expect_play_goes_on();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuFloodTest, ::testing::Values(2u, 3u, 4u));

// Wheel turns by any amount the event can carry, on the guide screen where the wheel scrolls.
TEST_F(EventFloodTest, WheelFloodOnTheGuideKeepsTheScrollInRange) {
    push_key(SDLK_i);
    frame();
    ASSERT_EQ(game->state(), GameState::LICENSE);
    const int AMOUNTS[] = {-1, 1, -120, 120, INT_MIN, INT_MAX, INT_MIN + 1, -INT_MAX};
    for (int i = 0; i < FLOOD; ++i) push_wheel(AMOUNTS[i % 8]);
    EXPECT_TRUE(frame());
    EXPECT_EQ(queued_events(), 0);
    EXPECT_EQ(game->state(), GameState::LICENSE);
    EXPECT_GE(game->license_scroll_offset(), 0);

    for (int i = 0; i < FLOOD; ++i) push_wheel(INT_MAX);  // up past the top
    frame();
    EXPECT_EQ(game->license_scroll_offset(), 0);
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(game->state(), GameState::MENU);
}

}  // namespace
