// Equal cells in rows, for sibling games that lay out their own buttons.
#include "family/engine/grid_rects.h"

#include <algorithm>

namespace family {

std::vector<core::Rect> get_grid_rects(core::Rect area_rect, int count, int columns,
                                       std::optional<int> item_height, int gap) {
    std::vector<core::Rect> rects;
    if (count <= 0) return rects;
    columns = std::max(1, columns);
    const int rows = std::max(1, (count + columns - 1) / columns);
    // C++ integer division truncates towards zero, as the cell sizes require.
    const int cell_width = (area_rect.w - gap * (columns - 1)) / columns;
    const int cell_height = item_height ? *item_height : (area_rect.h - gap * (rows - 1)) / rows;
    rects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        rects.push_back({area_rect.x + column * (cell_width + gap),
                         area_rect.y + row * (cell_height + gap), cell_width, cell_height});
    }
    return rects;
}

}  // namespace family
