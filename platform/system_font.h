// The system stage of the UI font chain: finding an installed font file by the normalised
// family name ("notosanscjkkr"). The browser build has no system fonts and always finds none.
#pragma once

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SystemFontFile {
    std::filesystem::path path;
    int face_index = 0;  // the face inside a collection (.ttc); 0 for a single font
};

// A family name as the font chain compares names: lower case, without spaces ("Malgun Gothic"
// gives "malgungothic").
inline std::string normalised_family_name(std::string_view family) {
    std::string result;
    for (char c : family) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) continue;
        result += static_cast<char>(std::tolower(byte));
    }
    return result;
}

// The installed font file of exactly that family, with Hangul. A near match is never
// returned: when the family is missing the caller falls back to the built-in font.
std::optional<SystemFontFile> find_system_font(std::string_view normalised_family);

}  // namespace platform
