// Rounded rectangles, panels and buttons, the shapes every screen of the family is built from.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>

#include "core/color.h"
#include "core/rect.h"

namespace family {

// Rounded rectangles; the outline's width grows inward from the rectangle's edge.
void fill_rounded_rect(SDL_Surface* target, core::Rect rect, core::Color color, int radius);
void outline_rounded_rect(SDL_Surface* target, core::Rect rect, core::Color color, int radius,
                          int width);

// Copies the rounded rectangle of `from` (the whole of it, with that radius) to `to` with its
// top-left corner at (x, y), within the target's clip rectangle; what lies outside the rounded
// corners is left as it was. Both surfaces have the same pixel format.
void copy_rounded_rect(SDL_Surface* from, SDL_Surface* to, int x, int y, int radius);

void draw_panel(SDL_Surface* target, core::Rect rect, core::Color fill_color,
                core::Color border_color, int radius = 20, int border_width = 2);
// A straight stroke `width` pixels thick from (x0, y0) to (x1, y1), with round ends.
void fill_thick_line(SDL_Surface* target, core::Point from, core::Point to, int width,
                     core::Color color);

// A panel with a one-line label centred on it; the label is never wrapped or clipped.
void draw_button(SDL_Surface* target, core::Rect rect, std::string_view label, TTF_Font* font,
                 core::Color fill_color, core::Color border_color, core::Color text_color);

}  // namespace family
