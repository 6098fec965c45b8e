// 카루빈's frames: what each state hands the renderer with this game's texts, presenting only
// changed pictures at its 72-frame feedback, and its layouts on the screens it runs on.
#include <gtest/gtest.h>

#include "family/ui/game_screen.h"
#include "karubin/game.h"
#include "tests/support/engine_harness.h"
#include "tests/support/recording_renderer.h"

using family::GameState;
using namespace test_support;

namespace {

// Lets `count` frames pass without a window.
void pass_frames(family::ChoiceGame& game, int count) {
    for (int i = 0; i < count; ++i) game.frame_passed();
}

// Answers the question on screen right or wrong and waits out the feedback.
void answer_and_wait(family::ChoiceGame& game, bool right) {
    const int correct = game.current_trial().correct_index;
    game.answer(right ? correct : (correct + 1) % 4);
    pass_frames(game, karubin::FEEDBACK_DURATION);
}

TEST(PlayScreenTest, EachStateHandsTheRendererItsScreen) {
    TempDir logs;
    karubin::Game game(test_config(logs.path()));
    RecordingRenderer recorder;

    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"menu"});

    game.start_new_game();
    recorder.clear();
    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"top_bar"});
    EXPECT_EQ(recorder.top_left, (std::vector<std::string>{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(recorder.top_center, "속담의 속뜻을 골라 주세요.");
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 0"});

    game.answer(game.current_trial().correct_index);
    recorder.clear();
    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"top_bar", "feedback:맞았습니다."}));
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 1"});

    // Two more right and two wrong: 3 of 5.
    pass_frames(game, karubin::FEEDBACK_DURATION);
    for (const bool right : {true, false, true, false}) answer_and_wait(game, right);
    ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
    recorder.clear();
    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"level_complete:이번 단계 점수 3 / 5"});

    // The other 95 questions with 11 more wrong: 87 of 100.
    int wrong_left = 11;
    while (game.state() != GameState::GAME_COMPLETE) {
        if (game.state() == GameState::LEVEL_COMPLETE) game.next_level();
        ASSERT_EQ(game.state(), GameState::PLAYING);
        answer_and_wait(game, wrong_left-- <= 0);
    }
    recorder.clear();
    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"game_complete:전체 점수 87 / 100"});

    game.back_to_menu();
    game.open_guide();
    game.scroll_guide(-2);
    recorder.clear();
    family::paint_game_screen(game, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"license:2"});
}

TEST(PresentingTest, AnUnchangedPictureIsNotPresentedAgain) {
    TempDir logs;
    karubin::Game game(test_config(logs.path()));
    family::DesktopHost host(game);
    frame(host);
    const int after_first = host.presented_frames();
    frames(host, 30);
    EXPECT_EQ(host.presented_frames(), after_first);

    push_key(SDLK_SPACE);
    frame(host);
    EXPECT_EQ(host.presented_frames(), after_first + 1);
    push_key(SDLK_DOWN);
    frame(host);
    EXPECT_EQ(host.presented_frames(), after_first + 2);
    frames(host, 10);
    EXPECT_EQ(host.presented_frames(), after_first + 2);

    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    frame(host);
    EXPECT_EQ(host.presented_frames(), after_first + 3);

    // The feedback message appears and, 72 frames on, gives way to the next question.
    push_key(SDLK_RETURN);
    frames(host, 71);
    EXPECT_EQ(host.presented_frames(), after_first + 4);
    frame(host);
    EXPECT_EQ(host.presented_frames(), after_first + 5);
}

TEST(BoardLayoutInvariants, ButtonsEndAboveTheBottomMarginAndResizingChangesNothing) {
    TempDir logs;
    for (const auto& [w, h] : {std::pair{1440, 900}, {1306, 740}, {1100, 740}, {1440, 810}}) {
        karubin::Game game(test_config(logs.path(), w, h));
        family::DesktopHost host(game);
        game.start_new_game();
        ASSERT_EQ(game.option_rects().size(), 4u);
        EXPECT_LE(game.option_rects().back().bottom(), h - 40) << w << "x" << h;
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(game.option_rects()[i].y - game.option_rects()[i - 1].bottom(), 24);
        }
        const auto before = game.option_rects();
        SDL_Window* window = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; window == nullptr && id < 4096; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, 300, 200);
        frame(host);
        // The next question is laid out after the resize.
        game.answer(0);
        frames(host, karubin::FEEDBACK_DURATION);
        ASSERT_EQ(game.level_info().question, 2);
        EXPECT_EQ(game.option_rects(), before);
    }
}

}  // namespace
