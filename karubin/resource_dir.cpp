// The game's resource and log folders, in a source checkout and in an installed copy.
#include "karubin/resource_dir.h"

#include "family/logging/session_logger.h"
#include "karubin/game_identity.h"
#include "platform/install_layout.h"

namespace karubin {

std::filesystem::path game_resource_dir() {
    if (auto installed = platform::installed_data_dir(APP_FOLDER)) return *installed;
#ifdef KARUBIN_SOURCE_DIR
    return KARUBIN_SOURCE_DIR;
#else
    return std::filesystem::current_path();
#endif
}

std::filesystem::path session_log_dir() {
#ifdef KARUBIN_CHECKOUT_LOG_DIR
    return family::default_log_dir(APP_FOLDER, KARUBIN_CHECKOUT_LOG_DIR);
#else
    return family::default_log_dir(APP_FOLDER, "session_logs");
#endif
}

}  // namespace karubin
