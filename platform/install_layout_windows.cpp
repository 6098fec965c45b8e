// Where a Windows copy keeps its files. The program's folder holds its resources either way.
// An installed copy (the installer leaves the marker file INSTALLED_MARKER beside the program)
// keeps the player's data in %LOCALAPPDATA%\<App folder> (the game's folder name with a capital
// first letter, as Windows programs name theirs): the install folder may not be writable,
// and the uninstaller removes it. A portable copy, unpacked anywhere, keeps its data beside
// the program so that it travels with it. The marker, not the folder's location, decides:
// the installer lets the player choose any folder, and a portable copy may be unpacked
// anywhere, even under %LOCALAPPDATA%\Programs.
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <system_error>

#include "platform/install_layout.h"
#include "platform/utf8_path.h"

namespace platform {

namespace {

constexpr const char* INSTALLED_MARKER = "installed.txt";

// The running program's folder, without SDL so that the game's tools need none.
std::filesystem::path program_dir() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // cut short: try again with more room
    }
}

std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) {
        result = std::filesystem::path(folder);
    }
    CoTaskMemFree(folder);
    return result;
}

// The game's folder name with a capital first letter, as Windows programs name theirs.
std::filesystem::path app_folder_name(std::string_view app_folder) {
    std::string name(app_folder);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return path_from_utf8(name);
}

}  // namespace

std::optional<std::filesystem::path> installed_data_dir(std::string_view) {
    const std::filesystem::path dir = program_dir();
    if (dir.empty()) return std::nullopt;
    return dir;
}

std::filesystem::path user_data_dir(std::string_view app_folder) {
    const std::filesystem::path dir = program_dir();
    std::error_code error;
    if (!dir.empty() && !std::filesystem::exists(dir / INSTALLED_MARKER, error)) return dir;
    const std::filesystem::path local = known_folder(FOLDERID_LocalAppData);
    if (!local.empty()) return local / app_folder_name(app_folder);
    return std::filesystem::temp_directory_path(error) / app_folder_name(app_folder);
}

std::filesystem::path user_settings_file(std::string_view app_folder) {
    // Roaming, not local: a carer's settings follow the user to another PC of the centre.
    std::filesystem::path folder = known_folder(FOLDERID_RoamingAppData);
    std::error_code error;
    if (folder.empty()) folder = std::filesystem::temp_directory_path(error);
    return folder / app_folder_name(app_folder) / "settings.ini";
}

}  // namespace platform
