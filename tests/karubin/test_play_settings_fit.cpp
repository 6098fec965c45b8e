// 카루빈's palette made clearer and its layout with the stop button, the stop question and the
// menu's resume line, at every window size the game allows.
#include <gtest/gtest.h>

#include "karubin/constants.h"
#include "tests/support/play_settings_checks.h"

namespace {

TEST(KarubinPlaySettingsTest, TheClearerPaletteMendsTodaysFailuresOnWhite) {
    const family::Palette own = karubin::engine_config_for_screen({1440, 900}).colors;
    // Today's figures: "맞았습니다." green on white 2.86:1, the focus ring on white 1.66:1, the
    // borders on the background 1.93:1.
    EXPECT_NEAR(family::contrast_ratio(own.success, own.white), 2.86, 0.01);
    EXPECT_NEAR(family::contrast_ratio(*own.accent, own.white), 1.66, 0.01);
    EXPECT_NEAR(family::contrast_ratio(own.panel_border, own.background), 1.93, 0.01);
    test_support::expect_clearer_palette_holds(own);
}

TEST(KarubinPlaySettingsTest, TheStopButtonAndResumeLineFitAtEverySize) {
    test_support::expect_play_settings_fit([](int w, int h) {
        return karubin::engine_config_for_screen({w, h});
    });
}

}  // namespace
