// The browser build's frame loop: the game on the heap, wrapped by the overlay adapter, one
// frame per animation frame of the page (events, update, draw, tick, then back to the browser).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "family/engine/choice_game.h"

namespace platform {

// Creates the game, applies the overlay with `bundle`, restores the stored session log and
// hands the frames to the browser. Does not return: the browser calls the frames from then on.
// Clean-up (an open session finished as "stopped", SDL shut down) runs when the game's window
// closes or a frame fails; a failure is then passed on to the browser.
[[noreturn]] void run_browser_frame_loop(
    const std::function<std::unique_ptr<family::ChoiceGame>()>& make_game,
    const std::string& bundle);

}  // namespace platform
