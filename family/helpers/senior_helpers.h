// Drawing primitives shared by the family's games: rounded panels and buttons, greedy word
// wrapping by measured width, and wrapped text centred in a rectangle.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/color.h"
#include "family/core/rect.h"

namespace family {

// Rounded rectangles; the outline's width grows inward from the rectangle's edge.
void fill_rounded_rect(SDL_Surface* target, Rect rect, Color color, int radius);
void outline_rounded_rect(SDL_Surface* target, Rect rect, Color color, int radius, int width);

void draw_panel(SDL_Surface* target, Rect rect, Color fill_color, Color border_color,
                int radius = 20, int border_width = 2);
void draw_button(SDL_Surface* target, Rect rect, std::string_view label, TTF_Font* font,
                 Color fill_color, Color border_color, Color text_color);

// Greedy fill of paragraphs (split at "\n") by measured width; never returns an empty list.
std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width);

void draw_wrapped_text(SDL_Surface* target, std::string_view text, TTF_Font* font, Color color,
                       Rect rect, int line_gap = 8, std::string_view align = "center");

// Shared by sibling games; this game does not call them.
std::vector<Rect> get_grid_rects(Rect area_rect, int count, int columns,
                                 std::optional<int> item_height = std::nullopt, int gap = 16);
void draw_focus_outline(SDL_Surface* target, Rect rect, Color color, int padding = 6,
                        int border_width = 4, int border_radius = 20, bool ellipse = false);
int move_selection_by_rects(int current_index, const std::vector<Rect>& rects, SDL_Keycode key);

}  // namespace family
