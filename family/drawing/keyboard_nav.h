// Arrow-key focus movement between buttons. Both movers move as move_focus() does; they differ
// only in how they take a current index that is out of range.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "core/rect.h"
#include "family/engine/focus_movement.h"

namespace family {

// The direction of an arrow key; nothing for any other key.
std::optional<FocusDirection> focus_direction(SDL_Keycode key);

// The engine's mover: 0 for an empty list; an absent, negative or too large current index
// counts as 0; a key that is no arrow leaves that index.
int move_rect_focus(const std::vector<core::Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

// The sibling games' mover: the same movement, but the current index is clamped into range.
int move_selection_by_rects(int current_index, const std::vector<core::Rect>& rects,
                            SDL_Keycode key);

}  // namespace family
