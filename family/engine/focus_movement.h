// Focus movement between buttons by their positions, with no window or key codes involved: the
// nearest button along the direction wins, then the best aligned across it, then the lowest
// index; with nothing further that way the focus stays (it never wraps around).
#pragma once

#include <optional>
#include <vector>

#include "core/rect.h"

namespace family {

enum class FocusDirection { LEFT, RIGHT, UP, DOWN };

// The index the focus moves to from `current`, which must be a valid index of `rects`.
int move_focus(const std::vector<core::Rect>& rects, int current, FocusDirection direction);

// The engine's mover: 0 for an empty list; an absent, negative or too large current index
// counts as 0.
int move_rect_focus(const std::vector<core::Rect>& rects, std::optional<int> current_index,
                    FocusDirection direction);

}  // namespace family
