// Greedy word wrapping by measured width, and wrapped text centred in a rectangle.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "core/rect.h"

namespace family {

// Greedy fill of paragraphs (split at "\n") by measured width; never returns an empty list.
std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width);

void draw_wrapped_text(SDL_Surface* target, std::string_view text, TTF_Font* font,
                       core::Color color, core::Rect rect, int line_gap = 8,
                       std::string_view align = "center");

}  // namespace family
