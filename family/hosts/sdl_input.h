// SDL's input events as the engine's operations: keys, presses (mouse and finger, mapped to
// screen positions), the wheel, and the window's own events, which only its host cares about.
#pragma once

#include <SDL.h>

#include "core/host_page.h"
#include "family/engine/choice_game.h"
#include "family/hosts/desktop_settings.h"
#include "family/hosts/game_window.h"

namespace family {

struct SdlEventResult {
    // A window-close event arrived; the events after it are left in the queue.
    bool quit = false;
    // The window was exposed, shown, restored, resized...: it must be presented whole again.
    bool needs_present = false;
};

// Applies every queued event to the game. Positions are mapped onto `window`'s picture, through
// its scale when it shows the picture scaled (and through the page in the browser build, nullptr
// on the desktop); a resize fetches the window's new surface at once, so that later presses in
// the same batch map against it. The desktop's `settings` (nullptr in the browser) see keys and
// presses first and keep those that are theirs from the game.
SdlEventResult handle_sdl_events(ChoiceGame& game, GameWindow& window, core::HostPage* page,
                                 DesktopSettings* settings = nullptr);

}  // namespace family
