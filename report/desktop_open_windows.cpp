// The Documents known folder and the browser through ShellExecute, as Explorer opens a page.
#include <windows.h>
// The shell's headers need windows.h before them.
#include <shellapi.h>
#include <shlobj.h>

#include "report/desktop_open.h"

namespace karubin::report {

std::filesystem::path documents_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) result = folder;
    CoTaskMemFree(folder);
    if (result.empty()) result = std::filesystem::current_path();
    return result;
}

bool open_in_browser(const std::filesystem::path& page) {
    const HINSTANCE done =
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(done) > 32;
}

}  // namespace karubin::report
