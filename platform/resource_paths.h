// Where the game's resource files and the family's session logs live, in a source checkout
// and in an installed copy.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The directory every resource path is resolved against. The game sets it once at start;
// tests point it at a folder of their own.
void set_resource_base(std::filesystem::path base);
const std::filesystem::path& resource_base();

// The resource base joined with a relative path; existence is not checked.
std::filesystem::path get_resource_path(std::string_view relative_path);

}  // namespace platform
