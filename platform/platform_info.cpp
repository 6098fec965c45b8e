// Platform naming by the identifier of the system the program was built for.
#include "platform/platform_info.h"

namespace platform {

std::string_view platform_identifier() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "darwin";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

bool is_windows(std::string_view identifier) {
    return identifier.starts_with("win");
}
bool is_macos(std::string_view identifier) {
    return identifier.starts_with("darwin");
}
bool is_linux(std::string_view identifier) {
    return identifier.starts_with("linux");
}

std::string get_platform(std::string_view identifier) {
    if (is_windows(identifier)) return "Windows";
    if (is_macos(identifier)) return "macOS";
    if (is_linux(identifier)) return "Linux";
    return std::string(identifier);
}

}  // namespace platform
