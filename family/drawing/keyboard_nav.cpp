// Arrow keys as focus directions, and the two movers' handling of the current index.
#include "family/drawing/keyboard_nav.h"

#include <algorithm>

namespace family {

std::optional<FocusDirection> focus_direction(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return FocusDirection::LEFT;
        case SDLK_RIGHT:
            return FocusDirection::RIGHT;
        case SDLK_UP:
            return FocusDirection::UP;
        case SDLK_DOWN:
            return FocusDirection::DOWN;
        default:
            return std::nullopt;
    }
}

int move_rect_focus(const std::vector<core::Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key) {
    if (const std::optional<FocusDirection> direction = focus_direction(key)) {
        return move_rect_focus(rects, current_index, *direction);
    }
    if (rects.empty()) return 0;
    const int current = current_index.value_or(0);
    return current < 0 || current >= static_cast<int>(rects.size()) ? 0 : current;
}

int move_selection_by_rects(int current_index, const std::vector<core::Rect>& rects,
                            SDL_Keycode key) {
    if (rects.empty()) return 0;
    const int current = std::clamp(current_index, 0, static_cast<int>(rects.size()) - 1);
    const std::optional<FocusDirection> direction = focus_direction(key);
    return direction ? move_focus(rects, current, *direction) : current;
}

}  // namespace family
