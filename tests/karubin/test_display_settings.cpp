// The desktop entry's settings read from the display: SDL's real query under the dummy driver,
// computed once, and the engine's settings record made from them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "karubin/display_settings.h"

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

}  // namespace
}  // namespace karubin
