// Turning mouse and finger events into positions on the game's screen surface.
#pragma once

#include <SDL.h>

#include <optional>

#include "core/host_page.h"
#include "core/rect.h"

namespace platform {

// How a desktop window shows the picture when the window's size is not the picture's: the
// window's size and where the scaled picture lies in it (window_fit.h).
struct WindowView {
    int window_w = 0;
    int window_h = 0;
    core::Rect shown;
};

// The event's position in screen-surface pixels, or nothing. `page` is the host page in the
// browser build and nullptr on the desktop; `view`, on the desktop, maps a position in a window
// that shows the picture scaled (nullptr when the window is the picture's size).
std::optional<core::Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen,
                                         core::HostPage* page = nullptr,
                                         const WindowView* view = nullptr);

// A page position (CSS pixels, from the page's canvas metrics) in screen-surface pixels.
std::optional<core::Point> map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                    double client_y, core::HostPage* page);

}  // namespace platform
