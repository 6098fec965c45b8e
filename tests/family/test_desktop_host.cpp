// The desktop host with SDL's dummy driver, driving the sibling game 색깔 찾기: its 2 x 2 board by
// keys, the pictures and study screens it paints, presenting only changed pictures, and the
// entry's clean-up. The scenarios every game shares are in tests/games/test_host_scenarios.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "family/hosts/desktop_host.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/fixture_levels.h"
#include "tests/support/quiz_pictures.h"
#include "tests/support/sdl_events.h"
#include "tests/support/surface_pixels.h"

using family::GameState;
using namespace test_support;

namespace {

constexpr int W = 1280;
constexpr int H = 800;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<family::ChoiceGame>(quiz_config(logs.path(), W, H),
                                                    colour_quiz::game_content());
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
    std::vector<std::string> rows() const { return read_rows(logs.path() / COLOUR_QUIZ_LOG); }
    int correct() const { return game->current_trial().correct_index; }
    // Space starts the game; four more presses go through level 1's study screens.
    void start_past_study_screens() {
        for (int i = 0; i < 5; ++i) push_key(SDLK_SPACE);
        frame();
        ASSERT_EQ(game->state(), GameState::PLAYING);
        ASSERT_FALSE(game->level_study_active());
    }
    // Moves the focus to `index` of the 2 x 2 board with arrows and answers with Return.
    void answer_by_keys(int index) {
        if (index % 2 == 1) push_key(SDLK_RIGHT);
        if (index >= 2) push_key(SDLK_DOWN);
        push_key(SDLK_RETURN);
        frame();
    }

    QuizPictures pictures;
    TempDir logs;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::DesktopHost> host;
};

TEST_F(DesktopHostTest, KeysMoveTheFocusOnTheTwoByTwoBoardAndAnswer) {
    start_past_study_screens();
    push_key(SDLK_RIGHT);
    push_key(SDLK_DOWN);
    frame();
    EXPECT_EQ(game->keyboard_focus_index(), 3);
    push_key(SDLK_LEFT);
    push_key(SDLK_UP);
    push_key(SDLK_UP);  // nothing further up
    frame();
    EXPECT_EQ(game->keyboard_focus_index(), 0);
    answer_by_keys(correct());
    EXPECT_EQ(game->state(), GameState::FEEDBACK);
    EXPECT_EQ(game->total_score(), 1);
    frames(game->config().feedback_duration - 1);
    EXPECT_EQ(game->state(), GameState::PLAYING);
    EXPECT_EQ(game->level_info().question, 2);
}

TEST_F(DesktopHostTest, EscapeDuringTheFeedbackStopsTheGame) {
    start_past_study_screens();
    answer_by_keys(correct());
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(game->state(), GameState::MENU);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(split_fields(rows()[1])[1], "stopped");
    EXPECT_EQ(split_fields(rows()[1])[7], "1");
}

// A window of another size (maximised, resized) shows the whole picture scaled to fit, centred,
// with bars in the background colour; clicks and taps on it answer the button shown under them.
TEST_F(DesktopHostTest, AResizedWindowShowsTheWholePictureScaledAndPressesAnswerWhatTheyHit) {
    start_past_study_screens();
    struct Case {
        int w, h;
        bool by_finger;
    };
    // Wider than the picture, taller, the same shape smaller, and one a finger taps.
    const Case cases[] = {
        {1920, 1080, false}, {1000, 900, false}, {640, 400, false}, {1366, 700, true}};
    const core::Color background = game->config().colors.background;
    int option = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        SDL_SetWindowSize(host->window(), c.w, c.h);
        frame();
        SDL_Surface* window = SDL_GetWindowSurface(host->window());
        ASSERT_EQ(window->w, c.w);
        ASSERT_EQ(host->screen()->w, W) << "the picture keeps the game's size";
        ASSERT_EQ(host->screen()->h, H);
        // Where the picture shows: as large as fits, its shape kept, centred.
        const double scale = std::min(static_cast<double>(c.w) / W, static_cast<double>(c.h) / H);
        const int shown_w = static_cast<int>(W * scale);
        const int shown_h = static_cast<int>(H * scale);
        const int left = (c.w - shown_w) / 2;
        const int top = (c.h - shown_h) / 2;
        EXPECT_LE(std::abs(shown_w - c.w) * std::abs(shown_h - c.h), 1) << "one side fills";
        const auto in_window = [&](core::Point p) {
            return core::Point{left + static_cast<int>(p.x * scale),
                               top + static_cast<int>(p.y * scale)};
        };
        if (left > 0) {
            EXPECT_EQ(pixel(window, left / 2, c.h / 2), background);
        }
        if (top > 0) {
            EXPECT_EQ(pixel(window, c.w / 2, top / 2), background);
        }
        // Well inside the white board, the scaled board is white too.
        const core::Rect board = game->board_rect();
        const core::Point board_inside = in_window({board.x + 20, board.centery()});
        EXPECT_EQ(pixel(window, board_inside.x, board_inside.y), game->config().colors.white);

        option = (option + 1) % 4;
        const core::Rect button = game->option_rects()[static_cast<std::size_t>(option)];
        const core::Point at = in_window({button.x + button.w / 4, button.centery()});
        if (c.by_finger) {
            push_finger((static_cast<float>(at.x) + 0.5f) / static_cast<float>(c.w),
                        (static_cast<float>(at.y) + 0.5f) / static_cast<float>(c.h));
        } else {
            push_click(at.x, at.y);
        }
        frame();
        ASSERT_EQ(game->state(), GameState::FEEDBACK);
        EXPECT_EQ(game->keyboard_focus_index(), option) << "the button under the press";
        while (game->state() == GameState::FEEDBACK) frame();
    }
    // Back at the picture's size, the window shows the picture itself again.
    SDL_SetWindowSize(host->window(), W, H);
    frame();
    EXPECT_EQ(SDL_GetWindowSurface(host->window()), host->screen());
}

// What the window shows: the study screens' pictures, the question's picture, the pictures on
// level 2's buttons, each in its own colour and only on its own screen.
TEST_F(DesktopHostTest, PaintsTheStudyScreensAndPictureQuestions) {
    const core::Color red = test_support::picture_colour("red.png");
    const core::Color yellow = test_support::picture_colour("yellow.png");
    const core::Color blue = test_support::picture_colour("blue.png");
    ASSERT_FALSE(same_rgb(red, yellow));
    const core::Rect screen{0, 0, W, H};

    push_key(SDLK_SPACE);
    frame();
    ASSERT_TRUE(game->level_study_active());
    EXPECT_TRUE(contains_color(host->screen(), screen, red));
    EXPECT_FALSE(contains_color(host->screen(), screen, yellow));
    push_key(SDLK_SPACE);
    frame();
    EXPECT_TRUE(contains_color(host->screen(), screen, yellow));
    EXPECT_FALSE(contains_color(host->screen(), screen, red));

    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    frame();
    ASSERT_FALSE(game->level_study_active());
    ASSERT_EQ(game->current_trial().image, "red.png");
    // The picture stands in the board, above the buttons.
    EXPECT_TRUE(contains_color(host->screen(), game->board_rect(), red));
    for (const core::Rect& button : game->option_rects()) {
        EXPECT_FALSE(contains_color(host->screen(), button, red));
    }

    // Level 2: every button shows its colour's picture.
    for (int question = 0; question < 4; ++question) {
        answer_by_keys(correct());
        frames(game->config().feedback_duration - 1);
    }
    ASSERT_EQ(game->state(), GameState::LEVEL_COMPLETE);
    push_key(SDLK_SPACE);
    frame();
    ASSERT_EQ(game->level_info().level, 2);
    const auto& buttons = game->option_rects();
    EXPECT_TRUE(contains_color(host->screen(), buttons[0], red));
    EXPECT_TRUE(contains_color(host->screen(), buttons[1], yellow));
    EXPECT_TRUE(contains_color(host->screen(), buttons[3], blue));
    EXPECT_FALSE(contains_color(host->screen(), buttons[0], blue));
}

TEST_F(DesktopHostTest, AnUnchangedPictureIsNotPresentedAgain) {
    frame();
    const int after_first = host->presented_frames();
    frames(30);
    EXPECT_EQ(host->presented_frames(), after_first);
    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(host->presented_frames(), after_first + 1);
    frames(10);
    EXPECT_EQ(host->presented_frames(), after_first + 1);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    frame();
    EXPECT_EQ(host->presented_frames(), after_first + 2);
    push_key(SDLK_SPACE);  // the next study screen
    frame();
    EXPECT_EQ(host->presented_frames(), after_first + 3);
}

// What a frame presents: the whole window for a new picture and after an expose, only the
// focus ring's old and new places for a focus move, only the message box when the feedback
// comes or goes; and the window then holds exactly what a full repaint paints.
TEST_F(DesktopHostTest, PresentsOnlyWhatChangedAndPaintsWhatAFullRepaintPaints) {
    const long long window = static_cast<long long>(W) * H;
    // Copies the window's pixels, paints the whole picture afresh and compares the two.
    auto matches_full_repaint = [this] {
        SDL_Surface* screen = host->screen();
        const std::size_t bytes = static_cast<std::size_t>(screen->pitch) * screen->h;
        const std::vector<Uint8> drawn(static_cast<const Uint8*>(screen->pixels),
                                       static_cast<const Uint8*>(screen->pixels) + bytes);
        host->paint();
        return std::equal(drawn.begin(), drawn.end(), static_cast<const Uint8*>(screen->pixels));
    };
    start_past_study_screens();
    EXPECT_EQ(host->presented_pixels(), window) << "a new question";
    ASSERT_TRUE(matches_full_repaint());
    frame();  // the repaint above left the window unknown to the host: all of it again
    EXPECT_EQ(host->presented_pixels(), window);

    push_key(SDLK_RIGHT);
    frame();
    EXPECT_GT(host->presented_pixels(), 0);
    EXPECT_LE(host->presented_pixels(), window / 10) << "a focus move";
    EXPECT_TRUE(matches_full_repaint());
    frame();

    push_key(SDLK_DOWN);
    frame();
    EXPECT_LE(host->presented_pixels(), window / 10) << "a focus move";
    push_key(SDLK_RETURN);
    frame();
    ASSERT_EQ(game->state(), GameState::FEEDBACK);
    // The message takes the question board's place: the board and the ring, not the window.
    EXPECT_LE(host->presented_pixels(), window / 2) << "the message comes";
    EXPECT_TRUE(matches_full_repaint());
    frame();

    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    const int presented = host->presented_frames();
    frame();
    EXPECT_EQ(host->presented_frames(), presented + 1);
    EXPECT_EQ(host->presented_pixels(), window) << "an expose";
    EXPECT_TRUE(matches_full_repaint());
    frame();

    // The message goes with the next question: a new picture, all of it.
    while (game->state() == GameState::FEEDBACK) frame();
    EXPECT_EQ(host->presented_pixels(), window);
    EXPECT_TRUE(matches_full_repaint());
}

// The window's pixels as they are now.
std::string window_pixels(const SDL_Surface* screen) {
    return std::string(static_cast<const char*>(screen->pixels),
                       static_cast<std::size_t>(screen->pitch) * screen->h);
}

// The menu tells the player's carer of a row that could not be written, in a panel framed in
// the error colour between the subtitle and the start line; until then the menu is the menu.
TEST_F(DesktopHostTest, TheMenuTellsOfARowThatCouldNotBeWrittenAndOnlyThen) {
    frame();
    const std::string menu = window_pixels(host->screen());
    const core::Rect notice_area{0, 240, W, 300};
    const core::Color error = game->config().colors.error;
    ASSERT_FALSE(contains_color(host->screen(), notice_area, error));

    // A game whose row is written: the menu comes back as it was.
    start_past_study_screens();
    push_key(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(game->state(), GameState::MENU);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(window_pixels(host->screen()), menu);

    // The log's folder becomes a file: the next row cannot be written.
    std::filesystem::remove_all(logs.path());
    std::ofstream(logs.path()) << "not a folder";
    start_past_study_screens();
    push_key(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(game->state(), GameState::MENU);
    EXPECT_NE(window_pixels(host->screen()), menu);
    EXPECT_TRUE(contains_color(host->screen(), notice_area, error));
    // The rest of the menu stays where it was: the title above and the start line below.
    const int row_bytes = host->screen()->pitch;
    EXPECT_EQ(window_pixels(host->screen()).substr(0, 200 * row_bytes),
              menu.substr(0, 200 * row_bytes));
    EXPECT_EQ(window_pixels(host->screen()).substr(static_cast<std::size_t>(H - 200) * row_bytes),
              menu.substr(static_cast<std::size_t>(H - 200) * row_bytes));
}

// Two engines in one process each with a host in turn: SDL is started and shut down by the
// windows, never by an engine.
TEST(DesktopHostLifetimeTest, EachWindowStartsAndStopsSdl) {
    TempDir logs;
    family::ChoiceGame first(quiz_config(logs.path()), colour_quiz::game_content());
    family::ChoiceGame second(quiz_config(logs.path()), colour_quiz::game_content());
    EXPECT_EQ(SDL_WasInit(0), 0u);
    {
        family::DesktopHost host(first);
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        host.run_frame();
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
    family::DesktopHost host(second);
    push_key(SDLK_SPACE);
    host.run_frame();
    EXPECT_EQ(second.state(), GameState::PLAYING);
    EXPECT_EQ(first.state(), GameState::MENU);
}

// The entry's clean-up: whatever fails, an open session ends "stopped" and SDL is shut down;
// the outcome says how the run ended and why.
TEST(DesktopEntryTest, AnErrorInsideAFrameLeavesAStoppedRow) {
    TempDir logs;
    const family::DesktopEntryOutcome outcome = family::run_desktop_entry([&] {
        auto fixture = std::make_unique<family::ChoiceGame>(
            quiz_config(logs.path()),
            with_levels(colour_quiz::game_content(), std::make_shared<FailingLevels>()));
        // The events wait in SDL's queue for the window's first frame; the close after them
        // ends the run should the level not fail.
        SDL_Init(SDL_INIT_EVENTS);
        push_key(SDLK_SPACE);  // the session starts, then its first level fails
        push_quit();
        return fixture;
    });
    EXPECT_EQ(outcome.ending, family::DesktopEntryOutcome::Ending::FAILED);
    EXPECT_EQ(outcome.reason, "no questions to be had");
    const auto lines = read_rows(logs.path() / COLOUR_QUIZ_LOG);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(split_fields(lines[1])[1], "stopped");
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// The game was made and had started, then its window could not open: the session still ends
// "stopped" and SDL is left shut down.
TEST(DesktopEntryTest, AWindowThatCannotOpenStillStopsAStartedGame) {
    TempDir logs;
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    const family::DesktopEntryOutcome outcome = family::run_desktop_entry([&] {
        auto game = std::make_unique<family::ChoiceGame>(quiz_config(logs.path()),
                                                         colour_quiz::game_content());
        game->start_new_game();
        setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
        return game;
    });
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(outcome.ending, family::DesktopEntryOutcome::Ending::NO_WINDOW);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(SDL_WasInit(0), 0u);
    const auto lines = read_rows(logs.path() / COLOUR_QUIZ_LOG);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(split_fields(lines[1])[1], "stopped");
}

// Making the game failed after something had started SDL (a game's settings may read the
// display): SDL is shut down again and, with no game, there is no row.
TEST(DesktopEntryTest, AFailureToCreateTheGameLeavesSdlShutDownAndNoRow) {
    TempDir logs;
    const family::DesktopEntryOutcome outcome =
        family::run_desktop_entry([&]() -> std::unique_ptr<family::ChoiceGame> {
            SDL_Init(SDL_INIT_VIDEO);
            family::ChoiceGame half_made(quiz_config(logs.path()),
                                         colour_quiz::game_content());  // made, never started
            throw std::runtime_error("no game");
        });
    EXPECT_EQ(outcome.ending, family::DesktopEntryOutcome::Ending::FAILED);
    EXPECT_EQ(outcome.reason, "no game");
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_TRUE(read_rows(logs.path() / COLOUR_QUIZ_LOG).empty());
}

}  // namespace
