// ARGB surfaces owned by tests and what their pixels show: one pixel's colour, whether a colour
// is there, and the box that everything but the background covers.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/color.h"
#include "core/rect.h"

namespace test_support {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

inline Surface make_surface(int w, int h, core::Color background) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, background.r, background.g, background.b, 255));
    return surface;
}

inline Uint32 raw_pixel(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

inline core::Color pixel(const SDL_Surface* surface, int x, int y) {
    core::Color c;
    SDL_GetRGBA(raw_pixel(surface, x, y), surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Colours compare without alpha: blending leaves the destination's alpha short of 255.
inline bool same_rgb(core::Color a, core::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The smallest box in `area` (clipped to the surface) holding every pixel whose colour is not
// `background`; nothing when there is none.
inline std::optional<core::Rect> ink_box(const SDL_Surface* surface, core::Color background,
                                         core::Rect area) {
    int x0 = area.right(), y0 = area.bottom(), x1 = area.x - 1, y1 = area.y - 1;
    for (int y = std::max(0, area.y); y < std::min(surface->h, area.bottom()); ++y) {
        for (int x = std::max(0, area.x); x < std::min(surface->w, area.right()); ++x) {
            if (same_rgb(pixel(surface, x, y), background)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return std::nullopt;
    return core::Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

inline std::optional<core::Rect> ink_box(const SDL_Surface* surface, core::Color background) {
    return ink_box(surface, background, {0, 0, surface->w, surface->h});
}

// Whether two rectangles share a pixel.
inline bool overlaps(core::Rect a, core::Rect b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

inline bool contains_color(const SDL_Surface* surface, core::Rect area, core::Color color) {
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x) {
            if (same_rgb(pixel(surface, x, y), color)) return true;
        }
    }
    return false;
}

}  // namespace test_support
