// Where a game's session logs live, in a source checkout and in an installed copy, and whether
// that is a place the system empties by itself.

#include "family/logging/session_logger.h"
#include "platform/install_layout.h"
#include "platform/utf8_path.h"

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

namespace {

// Whether `folder` is `outer` or lies inside it, both as the system resolves them (links, "..").
bool lies_in(const std::filesystem::path& folder, const std::filesystem::path& outer) {
    std::error_code error;
    const std::filesystem::path inner =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
    if (error || inner.empty()) return false;
    const std::filesystem::path around = std::filesystem::weakly_canonical(outer, error);
    if (error || around.empty()) return false;
    // Compared part by part, so that /tmp2 is not inside /tmp; a trailing separator is no part.
    auto part = inner.begin();
    for (const std::filesystem::path& piece : around) {
        if (piece.empty()) continue;
        if (part == inner.end() || *part != piece) return false;
        ++part;
    }
    return true;
}

}  // namespace

std::optional<std::string> temporary_folder_warning(
    const std::vector<std::filesystem::path>& folders) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error || temporary.empty()) return std::nullopt;
    std::string named;
    for (const std::filesystem::path& folder : folders) {
        if (folder.empty() || !lies_in(folder, temporary)) continue;
        if (!named.empty()) named += ", ";
        named += platform::utf8_of(folder);
    }
    if (named.empty()) return std::nullopt;
    return "기록을 임시 폴더 안(" + named +
           ")에 저장합니다. 임시 폴더는 컴퓨터를 다시 켜거나 정리할 때 비워질 수 있어 기록을 "
           "잃을 수 있습니다.";
}

}  // namespace family
