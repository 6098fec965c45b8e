// The proverb game's settings: the screen size for a display, the font sizes that follow from
// it, the palette, the difficulty schedule and the record handed to the engine.
#include "karubin/constants.h"

#include <algorithm>
#include <string>

#include "karubin/game_identity.h"

namespace karubin {

namespace {

constexpr ScreenSize FALLBACK_SCREEN{1440, 900};

}  // namespace

ScreenSize screen_size_for_display(std::optional<ScreenSize> display) {
    if (!display) {
        return FALLBACK_SCREEN;
    }
    // The lower bounds win over the display: a small display gets a window larger than itself.
    return ScreenSize{std::min(1440, std::max(1100, display->width - 60)),
                      std::min(900, std::max(740, display->height - 90))};
}

family::FontSizes font_sizes_for_height(int screen_height) {
    // The product is truncated toward zero first; the minimum only applies afterwards.
    const auto scaled = [screen_height](double factor, int minimum) {
        return std::max(minimum, static_cast<int>(static_cast<double>(screen_height) * factor));
    };
    return family::FontSizes{scaled(0.075, 52), scaled(0.055, 38), scaled(0.038, 28)};
}

const family::Palette COLORS{
    .white = {255, 255, 255},
    .black = {48, 50, 62},
    .dark_gray = {106, 110, 128},
    .light_gray = {236, 238, 246},
    .background = {252, 249, 244},
    .panel = {247, 240, 228},
    .panel_border = {203, 179, 140},
    .success = {73, 171, 112},
    .error = {215, 95, 95},
    .accent = core::Color{250, 191, 96},
    .header = {163, 128, 74},
    // Despite its name, a warm cream.
    .soft_blue = {248, 241, 229},
};

LevelConfig get_level_config(int level_index) {
    if (level_index <= 5) {
        return {0.35, 0.0};
    }
    if (level_index <= 11) {
        return {0.7, 0.2};
    }
    if (level_index <= 16) {
        return {1.0, 0.3};
    }
    return {1.0, 0.45};
}

family::EngineConfig engine_config_for_screen(ScreenSize screen) {
    family::EngineConfig config;
    config.caption = "카루빈";
    config.session_name = std::string(SESSION_NAME);
    config.option_columns = 1;
    config.screen_width = screen.width;
    config.screen_height = screen.height;
    config.fps = FPS;
    config.feedback_duration = FEEDBACK_DURATION;
    config.font_sizes = font_sizes_for_height(screen.height);
    config.colors = COLORS;
    return config;
}

}  // namespace karubin
