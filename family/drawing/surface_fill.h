// The two low-level fills the shape drawing shares: a colour mapped to a surface's pixel
// format, and a block of whole rows between two columns.
#pragma once

#include <SDL.h>

#include "core/color.h"

namespace family {

inline Uint32 map_color(const SDL_Surface* target, core::Color color) {
    return SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a);
}

// Fills columns x0..x1 (inclusive) of rows y..y+h-1; SDL clips to the surface.
inline void fill_block(SDL_Surface* target, int x0, int x1, int y, int h, Uint32 pixel) {
    if (x1 < x0 || h <= 0) return;
    SDL_Rect block{x0, y, x1 - x0 + 1, h};
    SDL_FillRect(target, &block, pixel);
}

}  // namespace family
