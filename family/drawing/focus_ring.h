// The rings drawn around a focused button: the engine's rounded ring and the general outline
// sibling games may draw (rounded or elliptic).
#pragma once

#include <SDL.h>

#include "core/color.h"
#include "core/rect.h"

namespace family {

// `rect` grown by `padding` on every side, outlined `border_width` thick inward.
void draw_focus_outline(SDL_Surface* target, Rect rect, Color color, int padding = 6,
                        int border_width = 4, int border_radius = 20, bool ellipse = false);

// The engine's ring: a focus outline whose radius is max(8, min(radius, ring w / 2, ring h / 2)).
void draw_rect_focus(SDL_Surface* screen, Rect rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace family
