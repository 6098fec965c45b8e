// The family of a font file is read from the file (SDL_ttf's family name), so that a file named
// like the wanted font but holding another family is never taken for it.
#include "platform/system_font_folder.h"

#include <SDL_ttf.h>

#include <string>
#include <system_error>

#include "platform/utf8_path.h"

namespace platform {

namespace {

// The face of `file` that belongs to the family, if any. A size is needed to open a face;
// any will do for reading its names.
std::optional<int> face_of_family(const std::filesystem::path& file, const std::string& wanted) {
    const std::string name = utf8_of(file);
    TTF_Font* first = TTF_OpenFontIndex(name.c_str(), 12, 0);
    if (first == nullptr) return std::nullopt;
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long index = 0; index < faces && index < 64; ++index) {
        TTF_Font* face = TTF_OpenFontIndex(name.c_str(), 12, index);
        if (face == nullptr) continue;
        const char* family = TTF_FontFaceFamilyName(face);
        const bool matches = family != nullptr && normalised_family_name(family) == wanted;
        TTF_CloseFont(face);
        if (matches) return static_cast<int>(index);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SystemFontFile> find_family_in_folder(
    const std::filesystem::path& folder, std::string_view normalised_family,
    const std::vector<std::string_view>& file_names) {
    if (folder.empty()) return std::nullopt;
    const std::string wanted = normalised_family_name(normalised_family);
    for (std::string_view file_name : file_names) {
        const std::filesystem::path file = folder / path_from_utf8(file_name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        if (auto face = face_of_family(file, wanted)) return SystemFontFile{file, *face};
    }
    return std::nullopt;
}

}  // namespace platform
