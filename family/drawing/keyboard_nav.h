// Arrow keys as focus directions; the movement itself is the engine's (focus_movement.h).
#pragma once

#include <SDL.h>

#include <optional>

#include "family/engine/focus_movement.h"

namespace family {

// The direction of an arrow key; nothing for any other key.
std::optional<FocusDirection> focus_direction(SDL_Keycode key);

}  // namespace family
