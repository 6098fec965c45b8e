// Mouse presses carry pixel positions; finger touches carry coordinates normalised to the
// window, or in the browser build are mapped through the page's description of the canvas. A
// desktop window that shows the picture scaled maps both through the scale.
#include "platform/pointer_mapping.h"

#include <cmath>

#include "platform/window_fit.h"

namespace platform {

namespace {

double clamp_unit(double value, double minimum, double maximum) {
    return std::fmax(minimum, std::fmin(maximum, value));
}

// A fraction of the surface cut to whole pixels; a value that is not finite gives nothing
// rather than an undefined conversion.
std::optional<core::Point> scale_to_surface(const SDL_Surface* screen, double rx, double ry) {
    if (!std::isfinite(rx) || !std::isfinite(ry)) return std::nullopt;
    rx = clamp_unit(rx, 0.0, 1.0);
    ry = clamp_unit(ry, 0.0, 1.0);
    return core::Point{static_cast<int>(rx * screen->w), static_cast<int>(ry * screen->h)};
}

bool usable(const std::optional<double>& value) {
    return value.has_value() && *value != 0.0 && !std::isnan(*value);
}

}  // namespace

std::optional<core::Point> map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                    double client_y, core::HostPage* page) {
    if (page == nullptr || screen == nullptr) return std::nullopt;
    const std::optional<core::CanvasMetrics> metrics = page->canvas_metrics();
    if (!metrics) return std::nullopt;
    if (!usable(metrics->width) || !usable(metrics->height)) return std::nullopt;
    // A page built for this game always gives the box's corner with its size.
    const double left = metrics->left.value_or(0.0);
    const double top = metrics->top.value_or(0.0);
    return scale_to_surface(screen, (client_x - left) / *metrics->width,
                            (client_y - top) / *metrics->height);
}

std::optional<core::Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen,
                                         core::HostPage* page, const WindowView* view) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        const core::Point at{event.button.x, event.button.y};
        if (view == nullptr || screen == nullptr) return at;
        return window_to_picture(at, view->shown, screen->w, screen->h);
    }
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERUP &&
        event.type != SDL_FINGERMOTION) {
        return std::nullopt;
    }
    if (screen == nullptr) return std::nullopt;
    const double finger_x = event.tfinger.x;
    const double finger_y = event.tfinger.y;
    if (page != nullptr) {
        if (const std::optional<core::CanvasMetrics> metrics = page->canvas_metrics()) {
            if (metrics->clientX && metrics->clientY) {
                if (auto pos = map_web_client_to_screen(screen, *metrics->clientX,
                                                        *metrics->clientY, page)) {
                    return pos;
                }
            }
            if (usable(metrics->viewportWidth) && usable(metrics->viewportHeight)) {
                if (auto pos =
                        map_web_client_to_screen(screen, finger_x * *metrics->viewportWidth,
                                                 finger_y * *metrics->viewportHeight, page)) {
                    return pos;
                }
            }
        }
    }
    if (view != nullptr) {
        // A finger's coordinates are fractions of the window, bars included.
        if (!std::isfinite(finger_x) || !std::isfinite(finger_y)) return std::nullopt;
        const core::Point at{static_cast<int>(clamp_unit(finger_x, 0.0, 1.0) * view->window_w),
                             static_cast<int>(clamp_unit(finger_y, 0.0, 1.0) * view->window_h)};
        return window_to_picture(at, view->shown, screen->w, screen->h);
    }
    return scale_to_surface(screen, finger_x, finger_y);
}

}  // namespace platform
