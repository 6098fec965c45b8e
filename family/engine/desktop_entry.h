// The desktop program's frame loop with its guaranteed clean-up.
#pragma once

#include <functional>
#include <memory>

#include "family/engine/choice_game.h"

namespace family {

// Creates the engine and runs its loop. Whatever happens (a normal close, an error while
// creating the engine or inside a frame), an open session is finished "stopped" and SDL is
// shut down. The result is the process exit code, always 0.
int run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game);

}  // namespace family
