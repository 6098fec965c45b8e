// Pictures for questions, answers and study screens, loaded once per (file name, maximum
// size) from assets/icons under the resource base and shrunk with filtering to fit.
#pragma once

#include <SDL.h>

#include <string>

namespace family {

// The picture, owned by the process-wide cache, or nullptr when it cannot be loaded. A failed
// load is remembered and not tried again for the same pair.
SDL_Surface* load_icon(const std::string& file_name, int max_size);

}  // namespace family
