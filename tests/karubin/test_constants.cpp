// Settings of the proverb game: screen size for a display, font sizes from the height, the
// difficulty schedule and the record handed to the engine. No SDL: the display query is the
// entry's (test_display_settings.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "karubin/constants.h"

namespace karubin {
namespace {

TEST(ScreenSize, FollowsTheDisplayWithinBounds) {
    struct Case {
        std::optional<ScreenSize> display;
        ScreenSize expected;
    };
    const Case cases[] = {
        {ScreenSize{1920, 1080}, {1440, 900}},
        {ScreenSize{1366, 768}, {1306, 740}},  // 768 - 90 is raised to 740
        {ScreenSize{1600, 900}, {1440, 810}},
        {ScreenSize{1024, 768}, {1100, 740}},  // lower bounds exceed the display
        {ScreenSize{1160, 830}, {1100, 740}},  // exactly at both lower bounds
        {ScreenSize{1500, 990}, {1440, 900}},  // exactly at both upper bounds
        {ScreenSize{1400, 850}, {1340, 760}},
        {std::nullopt, {1440, 900}},  // the query failed
    };
    for (const Case& c : cases) {
        const ScreenSize size = screen_size_for_display(c.display);
        EXPECT_EQ(size, c.expected) << (c.display ? std::to_string(c.display->width) + "x" +
                                                        std::to_string(c.display->height)
                                                  : std::string("no display"));
    }
}

TEST(FontSizes, TruncateTheProductThenApplyTheMinimum) {
    struct Case {
        int height, large, medium, small;
    };
    const Case cases[] = {
        {740, 55, 40, 28}, {810, 60, 44, 30},
        {900, 67, 49, 34}, {763, 57, 41, 28},  // 763 * 0.038 = 28.99: truncated, not rounded
        {600, 52, 38, 28},                     // below the usual range the minimums take over
    };
    for (const Case& c : cases) {
        const family::FontSizes sizes = font_sizes_for_height(c.height);
        EXPECT_EQ(sizes.large, c.large) << c.height;
        EXPECT_EQ(sizes.medium, c.medium) << c.height;
        EXPECT_EQ(sizes.small, c.small) << c.height;
    }
}

TEST(LevelConfig, BandsChangeAfterIndexes5_11_16) {
    struct Case {
        int index;
        double literal, reverse;
    };
    const Case cases[] = {
        {-3, 0.35, 0.0}, {0, 0.35, 0.0}, {5, 0.35, 0.0},  {6, 0.7, 0.2},   {11, 0.7, 0.2},
        {12, 1.0, 0.3},  {16, 1.0, 0.3}, {17, 1.0, 0.45}, {19, 1.0, 0.45}, {250, 1.0, 0.45},
    };
    for (const Case& c : cases) {
        const LevelConfig config = get_level_config(c.index);
        EXPECT_DOUBLE_EQ(config.literal_ratio, c.literal) << c.index;
        EXPECT_DOUBLE_EQ(config.reverse_ratio, c.reverse) << c.index;
    }
}

TEST(Palette, KeepsTheGameColours) {
    EXPECT_EQ(COLORS.background, (core::Color{252, 249, 244}));
    EXPECT_EQ(COLORS.black, (core::Color{48, 50, 62}));
    EXPECT_EQ(COLORS.panel_border, (core::Color{203, 179, 140}));
    EXPECT_EQ(COLORS.success, (core::Color{73, 171, 112}));
    EXPECT_EQ(COLORS.error, (core::Color{215, 95, 95}));
    ASSERT_TRUE(COLORS.accent.has_value()) << "without it the focus ring turns default blue";
    EXPECT_EQ(*COLORS.accent, (core::Color{250, 191, 96}));
    EXPECT_EQ(COLORS.header, (core::Color{163, 128, 74}));
    EXPECT_EQ(COLORS.soft_blue, (core::Color{248, 241, 229}));
}

TEST(EngineConfig, CarriesTheVariantAndTheScreen) {
    const family::EngineConfig config = engine_config_for_screen({1306, 740});
    EXPECT_EQ(config.caption, "카루빈");
    EXPECT_EQ(config.session_name, "sorvel_58_proverb_meaning");
    EXPECT_EQ(config.option_columns, 1);
    EXPECT_EQ(config.screen_width, 1306);
    EXPECT_EQ(config.screen_height, 740);
    const family::FontSizes fonts = font_sizes_for_height(740);
    EXPECT_EQ(config.font_sizes.large, fonts.large);
    EXPECT_EQ(config.font_sizes.medium, fonts.medium);
    EXPECT_EQ(config.font_sizes.small, fonts.small);
    EXPECT_EQ(config.fps, 60);
    EXPECT_EQ(config.feedback_duration, 72);
    EXPECT_EQ(config.colors.accent, COLORS.accent);
    EXPECT_FALSE(config.question_seed) << "every run draws other questions";
}

}  // namespace
}  // namespace karubin
