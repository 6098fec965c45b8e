// An installed copy keeps its data where Debian keeps games' data,
// <prefix>/share/games/<app folder>, found alike from the game in <prefix>/games and its tools
// in <prefix>/bin; a build tree has no such folder beside the program.
#include "platform/install_layout.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
// The running program's folder from the kernel's link to it, without SDL so that the game's
// tools need none; empty where there is no such link (the browser's file system).
std::filesystem::path program_dir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return {};
    return program.parent_path();
}
}  // namespace

std::optional<std::filesystem::path> installed_data_dir(std::string_view app_folder) {
    const std::filesystem::path dir = program_dir();
    if (dir.empty()) return std::nullopt;
    std::error_code error;
    const auto data = (dir / ".." / "share" / "games" / app_folder).lexically_normal();
    if (!std::filesystem::is_directory(data, error)) return std::nullopt;
    return data;
}

std::filesystem::path user_data_dir(std::string_view app_folder) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / app_folder;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / app_folder;
    }
    return std::filesystem::temp_directory_path() / app_folder;
}

std::filesystem::path user_settings_file(std::string_view app_folder) {
    std::filesystem::path folder;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        folder = std::filesystem::temp_directory_path();
    }
    return folder / app_folder / "settings.ini";
}

}  // namespace platform
