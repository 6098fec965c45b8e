// Arrow-key focus movement between buttons by their positions, and the focus ring.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "family/core/color.h"
#include "family/core/rect.h"

namespace family {

// The index an arrow key moves the focus to; 0 for an empty list. An absent, negative or
// too large current index counts as 0.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

void draw_rect_focus(SDL_Surface* screen, Rect rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace family
