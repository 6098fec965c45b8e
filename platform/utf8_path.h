// File-system paths to and from UTF-8 text. On Windows a path's narrow form is the ANSI code
// page, which cannot hold a Korean folder name on most systems; going through char8_t keeps
// every character. On POSIX systems both directions pass the bytes through unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace platform
