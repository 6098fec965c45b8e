// The session log's file operations on Windows: rows written through a handle opened with
// FILE_APPEND_DATA only (every write lands at the end of the file, whoever else appends),
// FlushFileBuffers before returning, and a new file published whole by a rename that refuses
// an existing name. Paths go to the wide-character API, never through the ANSI code page.
#include <windows.h>

#include <atomic>
#include <string>

#include "family/logging/log_file.h"

namespace family::log_file {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// One WriteFile call: a row is never split over two writes. NTFS reserves the space before it
// writes, so a full disk fails the call whole rather than leaving part of the row.
bool write_whole(HANDLE handle, const std::string& text) {
    if (text.size() > MAXDWORD) return false;
    DWORD written = 0;
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

bool file_missing(const std::filesystem::path& file) {
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
}

enum class Publish { CREATED, EXISTS, FAILED };

// A staging name no other writer uses: the process id and a counter of this process.
std::filesystem::path staging_name(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::wstring name = L".";
    name += file.filename().wstring();
    name += L".new-";
    name += std::to_wstring(GetCurrentProcessId());
    name += L"-";
    name += std::to_wstring(counter++);
    return file.parent_path() / name;
}

// Writes `text` to a private file beside `file` and renames it to `file`. MoveFileExW without
// MOVEFILE_REPLACE_EXISTING refuses an existing name, so of several racing writers exactly one
// creates the file, and nobody can append to it before its header is there.
Publish publish_new_file(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path staging = staging_name(file);
    bool written = false;
    {
        Handle handle(CreateFileW(staging.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) return Publish::FAILED;
        written = write_whole(handle.get(), text) && FlushFileBuffers(handle.get());
    }
    Publish result = Publish::FAILED;
    if (written) {
        if (MoveFileExW(staging.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return Publish::CREATED;
        }
        // A name that is taken comes back as "already exists", or as "access denied" while
        // the other writer still has the new file open: either way there is a file to append to.
        if (!file_missing(file)) result = Publish::EXISTS;
    }
    DeleteFileW(staging.c_str());
    return result;
}

// Windows puts each FILE_APPEND_DATA write whole at the end of the file, whoever else
// appends; Wine finds the end first and writes there, so two writers can land on the same
// place. The writers therefore also take turns through an exclusive lock on one byte far
// beyond the end of any log: only writers ask for it, readers never meet it. Windows lets the
// lock go if the process dies holding it.
bool append_locked(HANDLE handle, const std::string& row) {
    OVERLAPPED place{};
    place.Offset = 0xFFFFFFFE;
    place.OffsetHigh = 0x7FFFFFFF;
    const bool locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place);
    const bool written = write_whole(handle, row);
    if (locked) UnlockFileEx(handle, 0, 1, 0, &place);
    return written;
}

}  // namespace

void append_row(const std::filesystem::path& file, const std::string& header,
                const std::string& row) {
    // A file deleted between the steps below sends us round again; so does a file that another
    // program (a virus scanner, a backup) holds without sharing for a moment.
    constexpr int ATTEMPTS = 10;
    constexpr DWORD PAUSE_MS = 20;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (file_missing(file)) {
            const Publish published = publish_new_file(file, header + row);
            if (published != Publish::EXISTS) return;
        }
        // Sharing read, write and delete: other copies of the game, a report being made and
        // an editor that only reads may all have the file open at the same time.
        // FILE_READ_DATA only because LockFileEx asks for read or write access.
        Handle handle(CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) continue;
            if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
                Sleep(PAUSE_MS);
                continue;
            }
            return;
        }
        if (append_locked(handle.get(), row)) FlushFileBuffers(handle.get());
        return;
    }
}

bool to_local_time(std::time_t stamp, std::tm& local) {
    return localtime_s(&local, &stamp) == 0;
}

}  // namespace family::log_file
