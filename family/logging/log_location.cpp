// Where a game's session logs live, in a source checkout and in an installed copy.
#include "family/logging/session_logger.h"
#include "platform/install_layout.h"

namespace family {

std::filesystem::path default_log_dir(std::string_view app_folder,
                                      const std::filesystem::path& checkout_log_dir) {
    try {
        if (platform::installed_data_dir(app_folder)) {
            // An installed copy's own folder may not be writable; the user's data folder is.
            return platform::user_data_dir(app_folder) / "session_logs";
        }
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::weakly_canonical(checkout_log_dir, error);
        return error ? checkout_log_dir : resolved;
    } catch (...) {
        return "session_logs";
    }
}

}  // namespace family
