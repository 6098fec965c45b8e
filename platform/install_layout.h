// Tells a source checkout from an installed copy, and names the installed copy's folders and the
// user's own files.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The installed program's data folder, <prefix>/share/games/<app_folder> with <prefix> the parent
// of the running program's folder (<prefix>/games for a game, <prefix>/bin for its tools), or
// nothing when the program runs from a build tree.
std::optional<std::filesystem::path> installed_data_dir(std::string_view app_folder);

// A writable per-user folder for a program's data ($XDG_DATA_HOME/<app_folder>, or
// ~/.local/share/<app_folder>).
std::filesystem::path user_data_dir(std::string_view app_folder);

// The user's settings file for a program: $XDG_CONFIG_HOME/<app_folder>/settings.ini (or
// ~/.config/<app_folder>/settings.ini when that is unset or not absolute); on Windows
// %APPDATA%\<App_folder>\settings.ini, roaming with the user as Windows programs' settings do.
std::filesystem::path user_settings_file(std::string_view app_folder);

}  // namespace platform
