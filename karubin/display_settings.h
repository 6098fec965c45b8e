// The settings the desktop entry reads from the display, once: the window size, then the font
// sizes from it, and the engine's settings record made from them.
#pragma once

#include "family/engine/engine_config.h"
#include "karubin/constants.h"

namespace karubin {

// 1440 x 900 in the browser build; on the desktop initialises SDL when needed and reads the
// primary display's current mode.
ScreenSize get_optimal_screen_size();

// The settings computed once, on first use: screen size, then the font sizes from it.
struct Settings {
    int SCREEN_WIDTH;
    int SCREEN_HEIGHT;
    int FONT_SIZE_LARGE;
    int FONT_SIZE_MEDIUM;
    int FONT_SIZE_SMALL;
};
const Settings& settings();

// Everything the engine needs from this game at the computed screen size.
family::EngineConfig engine_config();

}  // namespace karubin
