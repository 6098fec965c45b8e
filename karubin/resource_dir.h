// Where this game's resource files are: the installed data folder, or the game's own folder
// in a source checkout.
#pragma once

#include <filesystem>

namespace karubin {

std::filesystem::path game_resource_dir();

}  // namespace karubin
