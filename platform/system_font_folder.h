// Finding a font family among the font files of one folder, by the family name the files
// themselves carry: the system stage where no font service answers such questions (Windows).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/system_font.h"

namespace platform {

// The first of `file_names` in `folder` whose face (any face of a collection) belongs to the
// family `normalised_family` (lower case, no spaces: "malgungothic"). Files that are missing,
// unreadable or not fonts are passed over; a file of another family never counts, whatever it
// is called. SDL_ttf must be initialised.
std::optional<SystemFontFile> find_family_in_folder(
    const std::filesystem::path& folder, std::string_view normalised_family,
    const std::vector<std::string_view>& file_names);

}  // namespace platform
