// Arrow keys as focus directions.
#include "family/drawing/keyboard_nav.h"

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

}  // namespace family
