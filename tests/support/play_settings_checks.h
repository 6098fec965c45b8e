// Checks both games' tests run on their own settings: the clearer palette holds every ratio in
// the palette's own hues, and the stop and "듣기" buttons, the stop question and the menu's
// resume line fit without covering an answer at the window sizes the game allows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "family/engine/board_layout.h"
#include "family/engine/clear_colours.h"

namespace test_support {

inline bool overlaps(core::Rect a, core::Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

inline bool inside(core::Rect inner, core::Rect outer) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

inline void expect_clearer_palette_holds(const family::Palette& own) {
    const family::Palette clear = family::clearer_palette(own);
    for (const auto& [name, colour] :
         std::vector<std::pair<const char*, core::Color>>{{"black", clear.black},
                                                          {"dark_gray", clear.dark_gray},
                                                          {"header", clear.header},
                                                          {"success", clear.success},
                                                          {"error", clear.error}}) {
        SCOPED_TRACE(name);
        EXPECT_GE(family::least_surface_contrast(clear, colour), family::TEXT_CONTRAST);
    }
    EXPECT_GE(family::least_surface_contrast(clear, clear.panel_border), family::MARK_CONTRAST);
    ASSERT_TRUE(clear.accent);
    EXPECT_GE(family::least_surface_contrast(clear, *clear.accent), family::MARK_CONTRAST);
    // Moved towards black in the same hue (the channels keep their order and their ratios),
    // left alone where the ratio already held, and the surfaces untouched.
    auto same_hue = [](core::Color a, core::Color b) {
        const int cross_rg = a.r * b.g - a.g * b.r;
        const int cross_gb = a.g * b.b - a.b * b.g;
        return std::abs(cross_rg) <= 2 * (a.r + a.g + 1) &&
               std::abs(cross_gb) <= 2 * (a.g + a.b + 1);
    };
    for (const auto& [own_colour, clear_colour] :
         std::vector<std::pair<core::Color, core::Color>>{{own.black, clear.black},
                                                          {own.dark_gray, clear.dark_gray},
                                                          {own.header, clear.header},
                                                          {own.success, clear.success},
                                                          {own.error, clear.error},
                                                          {own.panel_border, clear.panel_border}}) {
        EXPECT_TRUE(same_hue(own_colour, clear_colour));
    }
    if (family::least_surface_contrast(own, own.black) >= family::TEXT_CONTRAST) {
        EXPECT_EQ(clear.black, own.black);
    }
    EXPECT_EQ(clear.white, own.white);
    EXPECT_EQ(clear.background, own.background);
    EXPECT_EQ(clear.soft_blue, own.soft_blue);
}

// `config_for(width, height)` gives the game's settings at a window size.
inline void expect_play_settings_fit(
    const std::function<family::EngineConfig(int, int)>& config_for) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1100, 740}, {1280, 800}, {1306, 740}, {1366, 768}, {1440, 900}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const family::EngineConfig config = config_for(width, height);
        const core::Rect stop = family::stop_button_area(config);
        const core::Rect listen_alone = family::listen_button_area(config, false);
        const core::Rect listen_beside = family::listen_button_area(config, true);
        EXPECT_FALSE(overlaps(listen_beside, stop));
        for (const core::Rect button : {stop, listen_alone, listen_beside}) {
            EXPECT_TRUE(inside(button, {20, 16, width - 40, 96}));  // the top bar
            for (const int prompt_lines : {1, 6}) {
                const family::BoardLayout layout = family::layout_board(config, 4, prompt_lines);
                EXPECT_FALSE(overlaps(button, layout.board_rect));
                for (const core::Rect& option : layout.option_rects) {
                    EXPECT_FALSE(overlaps(button, option));
                }
            }
        }
        const family::StopDialogLayout dialog = family::stop_dialog_layout(config);
        EXPECT_TRUE(inside(dialog.panel, {0, 0, width, height}));
        EXPECT_TRUE(inside(dialog.stop_button, dialog.panel));
        EXPECT_TRUE(inside(dialog.keep_button, dialog.panel));
        EXPECT_FALSE(overlaps(dialog.stop_button, dialog.keep_button));
        EXPECT_FALSE(overlaps(family::menu_resume_area(config), family::menu_guide_area(config)));
    }
}

}  // namespace test_support
