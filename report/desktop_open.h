// Where a carer's copy of the report goes and how it is shown: the user's documents folder and
// the default browser, one implementation per kind of system.
#pragma once

#include <filesystem>

namespace karubin::report {

// The user's documents folder (XDG's DOCUMENTS on Linux, Documents on Windows); the home
// folder when the system names none.
std::filesystem::path documents_folder();

// Hands the page to the desktop's default browser; false when that could not be started.
bool open_in_browser(const std::filesystem::path& page);

}  // namespace karubin::report
