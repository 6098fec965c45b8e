// An installed copy keeps its data where Debian keeps games' data,
// <prefix>/share/games/<app folder>, found alike from the game in <prefix>/games and its tools
// in <prefix>/bin; a build tree has no such folder beside the program.
#include "platform/install_layout.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path program_dir() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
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

}  // namespace platform
