// The desktop host tells the engine when its window goes out of sight and comes back, so that an
// answer's response time leaves that time out: SDL's window events under the dummy driver, a
// fake monotonic clock, and the answer log's row.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "family/hosts/desktop_host.h"
#include "tests/support/colour_quiz_harness.h"
#include "tests/support/log_rows.h"
#include "tests/support/sdl_events.h"

using namespace test_support;
using namespace std::chrono_literals;

namespace {

TEST(HiddenWindowTest, TimeOutOfSightIsLeftOutOfTheResponseTime) {
    struct Case {
        const char* name;
        Uint8 hidden, shown;
    };
    const Case cases[] = {
        {"minimised and restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
        {"minimised and maximised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
        {"hidden and shown", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
    };
    for (const Case& c : cases) {
        TempDir logs;
        family::ChoiceGame::MonotonicClock::time_point now{};
        family::ChoiceGame game(quiz_config(logs.path()), colour_quiz::game_content(),
                                family::SessionLogger::Clock::now, [&now] { return now; });
        family::DesktopHost host(game);
        for (int i = 0; i < 5; ++i) push_key(SDLK_SPACE);  // the game and its study screens
        host.run_frame();
        now += 250ms;
        push_window_event(c.hidden);
        host.run_frame();
        now += 40s;
        push_window_event(c.shown);
        host.run_frame();
        now += 1500ms;
        push_key(SDLK_RETURN);
        host.run_frame();
        game.close();

        const auto rows = read_rows(game.answer_logger().log_file_path());
        ASSERT_EQ(rows.size(), 2u) << c.name;
        EXPECT_EQ(split_fields(rows[1]).at(11), "1750") << c.name;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

}  // namespace
