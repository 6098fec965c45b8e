// The proverb game's settings: the display-driven screen size, the font sizes that follow from
// it, the palette, the difficulty schedule and the record handed to the engine.
#include "karubin/constants.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "karubin/game_identity.h"
#include "platform/platform_info.h"

namespace karubin {

namespace {

constexpr ScreenSize FALLBACK_SCREEN{1440, 900};

// The display's current mode, or its desktop mode when the current one cannot be read.
// Nothing when SDL cannot be started or neither mode is available.
// The browser build never asks: its canvas has a fixed size.
[[maybe_unused]] std::optional<ScreenSize> query_primary_display() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 && SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return std::nullopt;
    }
    if (mode.w <= 0 || mode.h <= 0) {
        return std::nullopt;
    }
    return ScreenSize{mode.w, mode.h};
}

}  // namespace

ScreenSize screen_size_for_display(std::optional<ScreenSize> display) {
    if (!display) {
        return FALLBACK_SCREEN;
    }
    // The lower bounds win over the display: a small display gets a window larger than itself.
    return ScreenSize{std::min(1440, std::max(1100, display->width - 60)),
                      std::min(900, std::max(740, display->height - 90))};
}

ScreenSize get_optimal_screen_size() {
    if constexpr (platform::IS_WEB_PLATFORM) {
        return FALLBACK_SCREEN;
    } else {
        return screen_size_for_display(query_primary_display());
    }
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
    .accent = family::Color{250, 191, 96},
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

const Settings& settings() {
    static const Settings computed = [] {
        const ScreenSize screen = get_optimal_screen_size();
        const family::FontSizes fonts = font_sizes_for_height(screen.height);
        return Settings{screen.width, screen.height, fonts.large, fonts.medium, fonts.small};
    }();
    return computed;
}

family::EngineConfig engine_config() {
    const Settings& values = settings();
    family::EngineConfig config;
    config.caption = "카루빈";
    config.session_name = std::string(SESSION_NAME);
    config.option_columns = 1;
    config.screen_width = values.SCREEN_WIDTH;
    config.screen_height = values.SCREEN_HEIGHT;
    config.fps = FPS;
    config.feedback_duration = FEEDBACK_DURATION;
    config.font_sizes = {values.FONT_SIZE_LARGE, values.FONT_SIZE_MEDIUM, values.FONT_SIZE_SMALL};
    config.colors = COLORS;
    return config;
}

}  // namespace karubin
