// The carer's settings file on the desktop: read once at start (a missing file is the defaults,
// anything odd is said and the game still starts) and written whole by the settings screen.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/settings/carer_settings.h"

namespace family {

struct SettingsFileReading {
    CarerSettings settings;
    // One line for standard error per thing not understood or a file that could not be read,
    // each naming the file; none for a file that is not there.
    std::vector<std::string> complaints;
};

SettingsFileReading read_settings_file(const std::filesystem::path& file);

// Writes `settings` whole to a new file beside `file` and renames it over, making its folder
// first: `file` holds either its old text or the new one, never part of it. Nothing when it was
// written, else why not (a Korean sentence without its full stop).
std::optional<std::string> save_settings_file(const std::filesystem::path& file,
                                              const CarerSettings& settings);

}  // namespace family
