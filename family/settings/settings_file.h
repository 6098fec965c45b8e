// The carer's settings file on the desktop: read once at start (a missing file is the defaults,
// anything odd is said and the game still starts), and changed by the settings screen in the
// file's turn, on what it holds at that moment, only where the carer changed a setting.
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
    // Something is there by that name, read or not (a player who has it plays by it).
    bool found = false;
};

// Never waits on what is not a plain file (a FIFO, a device): such a name is said and read as the
// defaults.
SettingsFileReading read_settings_file(const std::filesystem::path& file);

// What a save made of the file.
struct SettingsFileSave {
    // Why it could not be saved (a Korean sentence without its full stop); nothing when saved.
    std::optional<std::string> failure;
    // The settings the file holds now: `after`, with whatever else another copy of the game or
    // the carer's own hand put there since `before` was read.
    CarerSettings settings;
};

// Changes the settings that differ between `before` (what the screen started from) and `after`
// (what the carer chose) in the file as it is now (change_carer_settings), while every other copy
// of the game waits its turn, and writes it in one step through a link: `file` holds either its
// old text or the new one, never part of it. A file that is not there is written whole as
// format_carer_settings(after) writes it, making its folder first. A file that cannot be read
// whole (not a plain file, too large, unreadable) is left as it is and the save fails.
SettingsFileSave save_settings_file(const std::filesystem::path& file, const CarerSettings& before,
                                    const CarerSettings& after);

}  // namespace family
