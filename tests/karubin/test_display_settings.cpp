// The desktop entry's settings read from the display: SDL's real query under the dummy driver,
// computed once, and the engine's settings record made from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "karubin/display_settings.h"
#include "platform/window_fit.h"

namespace karubin {
namespace {

// Runs the real SDL query: the dummy video driver reports a 1024 x 768 display, and an unknown
// driver makes SDL_Init fail.
TEST(ScreenSize, OptimalSizeQueriesSdlAndFallsBackOnFailure) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";

    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    EXPECT_EQ(get_optimal_screen_size(), (ScreenSize{1440, 900}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(get_optimal_screen_size(), (ScreenSize{1100, 740}));
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the query leaves SDL initialised";
    // Already initialised: the query reuses SDL rather than starting it again.
    EXPECT_EQ(get_optimal_screen_size(), (ScreenSize{1100, 740}));
    SDL_Quit();

    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST(EngineConfig, CarriesTheVariantAndTheComputedSettings) {
    // The dummy driver's 1024 x 768 display gives 1100 x 740.
    const Settings values = settings();
    EXPECT_EQ(values.SCREEN_WIDTH, 1100);
    EXPECT_EQ(values.SCREEN_HEIGHT, 740);
    {
        // Computed once: a display that can no longer be read changes nothing.
        SDL_Quit();
        const char* previous = std::getenv("SDL_VIDEODRIVER");
        const std::string saved = previous != nullptr ? previous : "";
        setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
        EXPECT_EQ(settings().SCREEN_WIDTH, 1100);
        EXPECT_EQ(settings().SCREEN_HEIGHT, 740);
        EXPECT_EQ(engine_config().screen_width, 1100);
        if (previous != nullptr) {
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    const family::FontSizes fonts = font_sizes_for_height(values.SCREEN_HEIGHT);
    EXPECT_EQ(values.FONT_SIZE_LARGE, fonts.large);
    EXPECT_EQ(values.FONT_SIZE_MEDIUM, fonts.medium);
    EXPECT_EQ(values.FONT_SIZE_SMALL, fonts.small);

    const family::EngineConfig config = engine_config();
    EXPECT_EQ(config.caption, "카루빈");
    EXPECT_EQ(config.screen_width, values.SCREEN_WIDTH);
    EXPECT_EQ(config.screen_height, values.SCREEN_HEIGHT);
    EXPECT_EQ(config.font_sizes.large, values.FONT_SIZE_LARGE);
    EXPECT_EQ(config.font_sizes.small, values.FONT_SIZE_SMALL);
    EXPECT_EQ(config.fps, 60);
    EXPECT_EQ(config.feedback_duration, 72);
    EXPECT_EQ(config.colors.accent, COLORS.accent);
    SDL_Quit();
}

// The desktop window: the picture's size from the display as ever, the window fitted into the
// display's usable area with its frame. Where the whole display is usable and the frame fits,
// the window is today's; a taskbar or a frame that would push it off the screen shrinks it,
// keeping the picture's shape.
TEST(WindowPlacement, FromTheUsableAreaWithTheFrame) {
    struct Case {
        const char* name;
        ScreenSize display;
        core::Rect usable;
        platform::FrameBorders frame;
        core::Rect window;
    };
    const Case cases[] = {
        {"1920 x 1080, all usable", {1920, 1080}, {0, 0, 1920, 1080}, {}, {240, 90, 1440, 900}},
        {"1366 x 768, all usable", {1366, 768}, {0, 0, 1366, 768}, {}, {30, 14, 1306, 740}},
        {"1280 x 1024, all usable", {1280, 1024}, {0, 0, 1280, 1024}, {}, {30, 62, 1220, 900}},
        {"1280 x 800, all usable", {1280, 800}, {0, 0, 1280, 800}, {}, {30, 30, 1220, 740}},
        {"1920 x 1080, a frame that fits",
         {1920, 1080},
         {0, 0, 1920, 1080},
         {22, 1, 1, 1},
         {240, 100, 1440, 900}},
        {"1920 x 1080, a top panel and a title bar",
         {1920, 1080},
         {0, 40, 1920, 1040},
         {30, 0, 0, 0},
         {240, 125, 1440, 900}},
        {"1366 x 768, a title bar",
         {1366, 768},
         {0, 0, 1366, 768},
         {30, 0, 0, 0},
         {32, 30, 1302, 738}},
        {"1366 x 768, a taskbar and a frame",
         {1366, 768},
         {0, 0, 1366, 728},
         {30, 1, 1, 1},
         {68, 30, 1230, 697}},
        {"1280 x 800 tablet, a taskbar",
         {1280, 800},
         {0, 0, 1280, 752},
         {31, 8, 8, 8},
         {52, 31, 1175, 713}},
        {"1024 x 768, narrower than the least picture",
         {1024, 768},
         {0, 0, 1024, 768},
         {},
         {0, 40, 1024, 688}},
        {"a second display to the right",
         {1920, 1080},
         {1920, 0, 1920, 1080},
         {},
         {2160, 90, 1440, 900}},
        {"no usable area known", {1920, 1080}, {0, 0, 0, 0}, {}, {0, 0, 1440, 900}},
    };
    for (const Case& c : cases) {
        const ScreenSize picture = screen_size_for_display(c.display);
        EXPECT_EQ(platform::fit_window(picture.width, picture.height, c.usable, c.frame), c.window)
            << c.name;
    }
}

}  // namespace
}  // namespace karubin
