// 카루빈's frames: what each state hands the renderer with this game's texts, presenting only
// changed pictures at its 72-frame feedback, and its layouts on the screens it runs on.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "family/screens/frame_painter.h"
#include "family/ui/ui_renderer.h"
#include "karubin/content.h"
#include "karubin/language.h"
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
    family::ChoiceGame game(test_config(logs.path()), karubin::game_content());
    RecordingRenderer recorder;

    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"menu"});

    game.start_new_game();
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"top_bar"});
    EXPECT_EQ(recorder.top_left, (std::vector<std::string>{"단계 1", "문항 1 / 5"}));
    EXPECT_EQ(recorder.top_center, "속담의 속뜻을 골라 주세요.");
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 0"});

    game.answer(game.current_trial().correct_index);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"top_bar", "feedback:맞았습니다."}));
    EXPECT_EQ(recorder.top_right, std::vector<std::string>{"점수 1"});

    // Two more right and two wrong: 3 of 5.
    pass_frames(game, karubin::FEEDBACK_DURATION);
    for (const bool right : {true, false, true, false}) answer_and_wait(game, right);
    ASSERT_EQ(game.state(), GameState::LEVEL_COMPLETE);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"level_complete:이번 단계 점수 3 / 5"});

    // The other 95 questions with 11 more wrong: 87 of 100.
    int wrong_left = 11;
    while (game.state() != GameState::GAME_COMPLETE) {
        if (game.state() == GameState::LEVEL_COMPLETE) game.next_level();
        ASSERT_EQ(game.state(), GameState::PLAYING);
        answer_and_wait(game, wrong_left-- <= 0);
    }
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"game_complete:전체 점수 87 / 100"});

    game.back_to_menu();
    game.open_guide();
    game.scroll_guide(-2);
    recorder.clear();
    family::paint_frame(family::describe_frame(game), game.config(), recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"license:2"});
}

TEST(PresentingTest, AnUnchangedPictureIsNotPresentedAgain) {
    TempDir logs;
    family::ChoiceGame game(test_config(logs.path()), karubin::game_content());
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
        family::ChoiceGame game(test_config(logs.path(), w, h), karubin::game_content());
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

// The message after an answer covers no answer, on every window size the game opens (1100 to
// 1440 wide, 740 to 900 high): inside each button the frame with the message is the frame
// without it (the still picture and the focus ring), pixel for pixel, and the message is drawn.
TEST(FeedbackPlaceTest, TheMessageCoversNoAnswerAtAnySize) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    TempDir logs;
    std::vector<std::pair<int, int>> sizes;
    for (const int w : {1100, 1306, 1440}) {
        for (int h = 740; h < 900; h += 16) sizes.emplace_back(w, h);
        sizes.emplace_back(w, 900);
    }
    for (const auto& [w, h] : sizes) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << (right ? ", right" : ", wrong"));
            family::ChoiceGame game(test_config(logs.path(), w, h), karubin::game_content());
            game.start_new_game();
            const int correct = game.current_trial().correct_index;
            game.answer(right ? correct : (correct + 1) % 4);
            ASSERT_EQ(game.state(), GameState::FEEDBACK);
            const auto surface = [&] {
                return family::SurfacePtr(
                    SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
            };
            const family::SurfacePtr without = surface();
            const family::SurfacePtr with = surface();
            family::UIRenderer renderer(without.get(), karubin::engine_texts(), game.config());
            // The frame without the message: the still picture and the focus ring.
            const family::FrameDescription frame = family::describe_frame(game);
            family::paint_still_layer(frame, game.config(), renderer);
            renderer.draw_focus_ring(
                game.option_rects()[static_cast<std::size_t>(game.keyboard_focus_index())]);
            renderer.set_screen(with.get());
            family::paint_frame(frame, game.config(), renderer);
            const auto row = [](const SDL_Surface* s, int y) {
                return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                       y * s->pitch);
            };
            for (const core::Rect& button : game.option_rects()) {
                for (int y = button.y; y < button.bottom(); ++y) {
                    ASSERT_EQ(
                        std::memcmp(row(without.get(), y) + button.x, row(with.get(), y) + button.x,
                                    sizeof(Uint32) * static_cast<std::size_t>(button.w)),
                        0)
                        << "the button at y " << button.y << " is covered in row " << y;
                }
            }
            const core::Rect board = game.board_rect();
            bool drawn = false;
            for (int y = board.y; y < board.bottom() && !drawn; ++y) {
                drawn = std::memcmp(row(without.get(), y), row(with.get(), y),
                                    sizeof(Uint32) * static_cast<std::size_t>(w)) != 0;
            }
            EXPECT_TRUE(drawn) << "the message shows over the question board";
        }
    }
    SDL_Quit();
}

// The whole guide shows at offset 0 on every window the game opens, its lines' letters never
// touching one another or the bottom prompt: on the painted screen, every text line is a band
// of rows with a blank row above and below it.
TEST(GuideFitTest, EveryLineShowsAtOffsetZeroWithoutTouching) {
    struct Case {
        int width;
        int height;
    };
    for (const Case c : {Case{1306, 740}, Case{1296, 810}, Case{1440, 900}}) {
        TempDir logs;
        SDL_Init(SDL_INIT_VIDEO);
        const family::EngineConfig config = test_config(logs.path(), c.width, c.height);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        const family::EngineTexts& texts = karubin::engine_texts();
        {
            family::UIRenderer renderer(surface, texts, config);
            renderer.clear_screen();
            renderer.draw_license(0);

            // Where the lines go: the fifteenth starts no lower than the visible band allows and
            // ends above the bottom prompt.
            constexpr int LINES = 15;
            const int step = renderer.license_line_step();
            const int last_top = 110 + (LINES - 1) * step;
            TTF_Font* small = renderer.sized_font(config.font_sizes.small);
            EXPECT_LE(last_top, c.height - 60) << c.height;
            EXPECT_LE(last_top + TTF_FontHeight(small), renderer.bottom_prompt_top()) << c.height;

            // What the player sees: the title, the twelve lines with text, the bottom prompt.
            const Uint32 background =
                SDL_MapRGB(surface->format, config.colors.background.r, config.colors.background.g,
                           config.colors.background.b);
            int bands = 0;
            bool in_band = false;
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
                bool inked = false;
                for (int x = 0; x < surface->w && !inked; ++x) {
                    inked = (row[x] & 0xFFFFFF) != (background & 0xFFFFFF);
                }
                if (inked && !in_band) ++bands;
                in_band = inked;
            }
            EXPECT_EQ(bands, 1 + 12 + 1) << c.height;
        }
        SDL_FreeSurface(surface);
        SDL_Quit();
    }
}

}  // namespace
