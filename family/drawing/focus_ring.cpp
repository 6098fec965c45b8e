// The focus rings drawn around a focused button.
#include "family/drawing/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "family/drawing/rounded_shapes.h"
#include "family/drawing/surface_fill.h"

namespace family {

namespace {

// Spans of the ellipse inscribed in a rectangle, by pixel centres; none when the row misses it.
std::optional<std::pair<int, int>> ellipse_span(core::Rect rect, int y) {
    if (rect.w <= 0 || rect.h <= 0) return std::nullopt;
    const double a = rect.w / 2.0;
    const double b = rect.h / 2.0;
    const double cx = rect.x + a;
    const double cy = rect.y + b;
    const double t = (y + 0.5 - cy) / b;
    if (t * t > 1.0) return std::nullopt;
    const double half = a * std::sqrt(1.0 - t * t);
    const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    const int x1 = static_cast<int>(std::floor(cx + half - 0.5));
    if (x1 < x0) return std::nullopt;
    return std::make_pair(x0, x1);
}

void outline_ellipse(SDL_Surface* target, core::Rect rect, core::Color color, int width) {
    if (!target || rect.w <= 0 || rect.h <= 0 || width <= 0) return;
    const Uint32 pixel = map_color(target, color);
    const core::Rect inner{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
    for (int y = rect.y; y < rect.bottom(); ++y) {
        const auto outer = ellipse_span(rect, y);
        if (!outer) continue;
        const auto hole = ellipse_span(inner, y);
        if (!hole) {
            fill_block(target, outer->first, outer->second, y, 1, pixel);
            continue;
        }
        fill_block(target, outer->first, hole->first - 1, y, 1, pixel);
        fill_block(target, hole->second + 1, outer->second, y, 1, pixel);
    }
}

}  // namespace

void draw_focus_outline(SDL_Surface* target, core::Rect rect, core::Color color, int padding,
                        int border_width, int border_radius, bool ellipse) {
    const core::Rect grown = rect.inflate(2 * padding, 2 * padding);
    if (ellipse) {
        outline_ellipse(target, grown, color, border_width);
    } else {
        outline_rounded_rect(target, grown, color, border_radius, border_width);
    }
}

core::Rect focus_ring_rect(core::Rect button, int padding) {
    return button.inflate(2 * padding, 2 * padding);
}

int focus_ring_radius(core::Rect ring, int radius) {
    return std::max(8, std::min({radius, ring.w / 2, ring.h / 2}));
}

void draw_rect_focus(SDL_Surface* screen, core::Rect rect, core::Color color, int padding,
                     int width, int radius) {
    const core::Rect ring = focus_ring_rect(rect, padding);
    draw_focus_outline(screen, rect, color, padding, width, focus_ring_radius(ring, radius));
}

}  // namespace family
