// The browser host: the game's fixed-size canvas window, the page overlay, the session log kept
// in the page's storage, and one frame per animation frame of the page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "family/engine/choice_game.h"
#include "family/engine/engine_config.h"

namespace family {

// What the browser build changes in a game's settings: the page's toast shows for at most one
// second; the log folder is only a name (the records are the page's).
EngineConfig browser_engine_config(EngineConfig config);

// Creates the game with the page's records (its config's records), opens its canvas window,
// applies the overlay, keeps the session log in the page's storage under `log_storage_key` and
// hands the frames to the browser. Does not return: the browser calls the frames from then on.
// Clean-up (an open session finished "stopped", SDL shut down) runs when the window closes or a
// frame fails; a failure is then passed on to the browser.
[[noreturn]] void run_browser_host(
    const std::function<std::unique_ptr<ChoiceGame>(std::shared_ptr<PlayerRecords>)>& make_game,
    const std::string& log_storage_key);

}  // namespace family
