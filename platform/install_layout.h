// Tells a source checkout from an installed copy, and names the installed copy's folders.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The installed program's data folder, <prefix>/share/games/karubin with <prefix> the parent of
// the running program's folder (<prefix>/games or <prefix>/bin), or nothing when the program
// runs from a build tree.
std::optional<std::filesystem::path> installed_data_dir();

// A writable per-user folder for the game's data ($XDG_DATA_HOME/karubin, or
// ~/.local/share/karubin).
std::filesystem::path user_data_dir();

}  // namespace platform
