// Focus movement by button centres: the nearest button along the key's axis wins, then the
// best aligned across it, then the nearest in a straight line, then the lowest index. The
// focus never wraps around to the opposite side.
#include "family/helpers/keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "family/helpers/senior_helpers.h"

namespace family {

namespace {

// Centres in the rectangle's own integer halves, widened before the addition: x + w / 2
// overflows an int for rectangles far out near the int limits.
long long centre_x(const Rect& r) { return static_cast<long long>(r.x) + r.w / 2; }
long long centre_y(const Rect& r) { return static_cast<long long>(r.y) + r.h / 2; }

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key) {
    if (rects.empty()) return 0;
    const int count = static_cast<int>(rects.size());
    int current = current_index.value_or(0);
    if (current < 0 || current >= count) current = 0;

    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    if (!horizontal && key != SDLK_UP && key != SDLK_DOWN) return current;
    const bool towards_lower = key == SDLK_LEFT || key == SDLK_UP;

    // Coordinates widened so that far-off rectangles cannot overflow the distances.
    const long long cx = centre_x(rects[static_cast<std::size_t>(current)]);
    const long long cy = centre_y(rects[static_cast<std::size_t>(current)]);

    using Score = std::tuple<long long, long long, double, int>;
    std::optional<Score> best;
    for (int index = 0; index < count; ++index) {
        if (index == current) continue;
        const Rect& r = rects[static_cast<std::size_t>(index)];
        const long long dx = centre_x(r) - cx;
        const long long dy = centre_y(r) - cy;
        const long long along = horizontal ? dx : dy;
        const long long across = horizontal ? dy : dx;
        const long long primary = towards_lower ? -along : along;
        if (primary <= 0) continue;
        const Score score{primary, std::llabs(across),
                          std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                    static_cast<double>(dy) * static_cast<double>(dy)),
                          index};
        if (!best || score < *best) best = score;
    }
    if (best) return std::get<3>(*best);

    // Nothing lies further that way: the rectangles at the extreme on the key's axis, nearest
    // to the current centre across it, lowest index first.
    auto along_of = [horizontal](const Rect& r) -> long long {
        return horizontal ? centre_x(r) : centre_y(r);
    };
    long long extreme = along_of(rects.front());
    for (const Rect& r : rects) {
        extreme = towards_lower ? std::min(extreme, along_of(r)) : std::max(extreme, along_of(r));
    }
    int result = current;
    long long best_offset = -1;
    for (int index = 0; index < count; ++index) {
        const Rect& r = rects[static_cast<std::size_t>(index)];
        if (along_of(r) != extreme) continue;
        const long long offset = horizontal ? std::llabs(centre_y(r) - cy) : std::llabs(centre_x(r) - cx);
        if (best_offset < 0 || offset < best_offset) {
            best_offset = offset;
            result = index;
        }
    }
    return result;
}

void draw_rect_focus(SDL_Surface* screen, Rect rect, Color color, int padding, int width,
                     int radius) {
    const Rect ring = rect.inflate(2 * padding, 2 * padding);
    const int ring_radius = std::max(8, std::min({radius, ring.w / 2, ring.h / 2}));
    outline_rounded_rect(screen, ring, color, ring_radius, width);
}

}  // namespace family
