// The rings drawn around a focused button: the engine's rounded ring and the general outline
// sibling games may draw (rounded or elliptic).
#pragma once

#include <SDL.h>

#include "core/color.h"
#include "core/rect.h"

namespace family {

// `rect` grown by `padding` on every side, outlined `border_width` thick inward.
void draw_focus_outline(SDL_Surface* target, core::Rect rect, core::Color color, int padding = 6,
                        int border_width = 4, int border_radius = 20, bool ellipse = false);

inline constexpr int FOCUS_RING_PADDING = 6;
inline constexpr int FOCUS_RING_WIDTH = 4;
inline constexpr int FOCUS_RING_RADIUS = 18;

// The engine's ring: a focus outline whose radius is max(8, min(radius, ring w / 2, ring h / 2)).
void draw_rect_focus(SDL_Surface* screen, core::Rect rect, core::Color color,
                     int padding = FOCUS_RING_PADDING, int width = FOCUS_RING_WIDTH,
                     int radius = FOCUS_RING_RADIUS);

// The rectangle the engine's ring (with its default sizes) takes around a button, and its radius.
core::Rect focus_ring_rect(core::Rect button, int padding = FOCUS_RING_PADDING);
int focus_ring_radius(core::Rect ring, int radius = FOCUS_RING_RADIUS);

}  // namespace family
