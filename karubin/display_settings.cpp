// The display query behind the game's settings: the primary display's size, once.
#include "karubin/display_settings.h"

#include <SDL.h>

#include <optional>

#include "platform/platform_info.h"

namespace karubin {

namespace {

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

ScreenSize get_optimal_screen_size() {
    if constexpr (platform::IS_WEB_PLATFORM) {
        return screen_size_for_display(std::nullopt);
    } else {
        return screen_size_for_display(query_primary_display());
    }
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
    return engine_config_for_screen({values.SCREEN_WIDTH, values.SCREEN_HEIGHT});
}

}  // namespace karubin
