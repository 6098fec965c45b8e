// The system stage of the font chain on Windows, which has no fontconfig: the family's font
// files are looked for in the Windows fonts folder and then in the user's own fonts folder
// (fonts installed "for me only"), bold before regular, as the game draws bold text.
#include <shlobj.h>
#include <windows.h>

#include <array>
#include <utility>

#include "platform/system_font.h"
#include "platform/system_font_folder.h"

namespace platform {

namespace {

// The file names each family ships under on Windows.
const std::array<std::pair<std::string_view, std::vector<std::string_view>>, 2> FAMILY_FILES{{
    {"malgungothic", {"malgunbd.ttf", "malgun.ttf"}},
    {"notosanscjkkr",
     {"NotoSansKR-Bold.otf", "NotoSansCJKkr-Bold.otf", "NotoSansKR-Regular.otf",
      "NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}},
}};

std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) {
        result = std::filesystem::path(folder);
    }
    CoTaskMemFree(folder);
    return result;
}

}  // namespace

std::optional<SystemFontFile> find_system_font(std::string_view normalised_family) {
    for (const auto& [family, files] : FAMILY_FILES) {
        if (family != normalised_family) continue;
        const std::filesystem::path local = known_folder(FOLDERID_LocalAppData);
        const std::filesystem::path user_fonts =
            local.empty() ? local : local / "Microsoft" / "Windows" / "Fonts";
        for (const auto& folder : {known_folder(FOLDERID_Fonts), user_fonts}) {
            if (auto found = find_family_in_folder(folder, family, files)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace platform
