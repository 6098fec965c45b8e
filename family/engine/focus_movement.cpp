// Focus movement by button centres. Two candidates with the same distance along the key's axis
// and the same offset across it are also equally far in a straight line, so the score needs no
// straight-line distance before the index.
#include "family/engine/focus_movement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace family {

namespace {

// Centres in the rectangle's own integer halves, widened before the addition: x + w / 2
// overflows an int for rectangles far out near the int limits.
long long centre_x(const core::Rect& r) {
    return static_cast<long long>(r.x) + r.w / 2;
}
long long centre_y(const core::Rect& r) {
    return static_cast<long long>(r.y) + r.h / 2;
}

}  // namespace

int move_focus(const std::vector<core::Rect>& rects, int current, FocusDirection direction) {
    const bool horizontal = direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT;
    const bool towards_lower = direction == FocusDirection::LEFT || direction == FocusDirection::UP;
    auto along_of = [horizontal](const core::Rect& r) {
        return horizontal ? centre_x(r) : centre_y(r);
    };
    auto across_of = [horizontal](const core::Rect& r) {
        return horizontal ? centre_y(r) : centre_x(r);
    };

    const int count = static_cast<int>(rects.size());
    const core::Rect& from = rects[static_cast<std::size_t>(current)];
    const long long along = along_of(from);
    const long long across = across_of(from);

    // Candidates lie strictly in the key's direction: nearest along it, then across, then index.
    std::optional<std::tuple<long long, long long, int>> best;
    for (int index = 0; index < count; ++index) {
        if (index == current) continue;
        const core::Rect& r = rects[static_cast<std::size_t>(index)];
        const long long distance = towards_lower ? along - along_of(r) : along_of(r) - along;
        if (distance <= 0) continue;
        const std::tuple<long long, long long, int> score{distance,
                                                          std::llabs(across_of(r) - across), index};
        if (!best || score < *best) best = score;
    }
    if (best) return std::get<2>(*best);

    // Nothing further that way: among the rectangles at the extreme of the key's axis, the one
    // nearest to the current centre across it, lowest index first.
    long long extreme = along;
    for (const core::Rect& r : rects) {
        extreme = towards_lower ? std::min(extreme, along_of(r)) : std::max(extreme, along_of(r));
    }
    int result = current;
    long long best_offset = -1;
    for (int index = 0; index < count; ++index) {
        const core::Rect& r = rects[static_cast<std::size_t>(index)];
        if (along_of(r) != extreme) continue;
        const long long offset = std::llabs(across_of(r) - across);
        if (best_offset < 0 || offset < best_offset) {
            best_offset = offset;
            result = index;
        }
    }
    return result;
}

int move_rect_focus(const std::vector<core::Rect>& rects, std::optional<int> current_index,
                    FocusDirection direction) {
    if (rects.empty()) return 0;
    int current = current_index.value_or(0);
    if (current < 0 || current >= static_cast<int>(rects.size())) current = 0;
    return move_focus(rects, current, direction);
}

}  // namespace family
