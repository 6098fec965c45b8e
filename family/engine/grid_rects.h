// Equal cells laid out row by row, for sibling games that place their own buttons.
#pragma once

#include <optional>
#include <vector>

#include "core/rect.h"

namespace family {

// `count` cells in rows of `columns` from the area's top-left; sizes truncate towards zero.
std::vector<core::Rect> get_grid_rects(core::Rect area_rect, int count, int columns,
                                       std::optional<int> item_height = std::nullopt, int gap = 16);

}  // namespace family
