// Where this game's files are: its resources (the installed data folder, or the game's own
// folder in a source checkout) and its session logs.
#pragma once

#include <filesystem>

namespace karubin {

std::filesystem::path game_resource_dir();

// The game's log folder: "session_logs" at the root of a source checkout, or the per-user data
// folder of an installed copy.
std::filesystem::path session_log_dir();

}  // namespace karubin
