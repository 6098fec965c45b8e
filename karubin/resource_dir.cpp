// The game's resource folder.
#include "karubin/resource_dir.h"

#include "platform/install_layout.h"

namespace karubin {

std::filesystem::path game_resource_dir() {
    if (auto installed = platform::installed_data_dir()) return *installed;
#ifdef KARUBIN_SOURCE_DIR
    return KARUBIN_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

}  // namespace karubin
