// Replacing a file on Windows: an exclusive new file beside it, written and flushed, then
// MoveFileExW with MOVEFILE_REPLACE_EXISTING, which swaps the name over in one step.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/atomic_file.h"
#include "platform/record_file.h"

namespace platform {

namespace {

WriteFailure failure_of(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WriteFailure::NoSpace;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
            return WriteFailure::NoPermission;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return WriteFailure::NoFolder;
        default:
            return WriteFailure::Other;
    }
}

WriteFailure abandon(HANDLE file, const std::filesystem::path& temp, DWORD error) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(temp.c_str());
    return failure_of(error);
}

}  // namespace

WriteFailure replace_file(const std::filesystem::path& given, std::string_view bytes) {
    // A linked file is replaced where the link points, so the link stays.
    const std::filesystem::path path = followed_links(given);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return WriteFailure::NotAFile;
    }
    const std::wstring stem =
        L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId());
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = path.parent_path() / (stem + L"-" + std::to_wstring(attempt) + L".tmp");
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS || attempt == 100) return failure_of(error);
        }
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0) {
            return abandon(file, temp, GetLastError());
        }
        written += done;
    }
    if (!FlushFileBuffers(file)) return abandon(file, temp, GetLastError());
    CloseHandle(file);
    if (!MoveFileExW(temp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return abandon(INVALID_HANDLE_VALUE, temp, GetLastError());
    }
    return WriteFailure::None;
}

}  // namespace platform
