// An installed copy keeps its data in <prefix>/share/games/karubin, found from either of its
// programs (<prefix>/games/karubin, <prefix>/bin/karubin-report); a build tree has no such
// folder beside the program.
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

std::optional<std::filesystem::path> installed_data_dir() {
    static const std::optional<std::filesystem::path> found = [] {
        std::optional<std::filesystem::path> result;
        const std::filesystem::path dir = program_dir();
        if (dir.empty()) return result;
        std::error_code error;
        const auto data = (dir / ".." / "share" / "games" / "karubin").lexically_normal();
        if (std::filesystem::is_directory(data, error)) result = data;
        return result;
    }();
    return found;
}

std::filesystem::path user_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "karubin";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "karubin";
    }
    return std::filesystem::temp_directory_path() / "karubin";
}

}  // namespace platform
