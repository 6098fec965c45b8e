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

// The system's error as the portable condition the logger names causes by, where there is one.
std::error_code error_from(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        case ERROR_ACCESS_DENIED:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::read_only_file_system);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_DIRECTORY:
            return std::make_error_code(std::errc::not_a_directory);
        default:
            return {static_cast<int>(error), std::system_category()};
    }
}

std::error_code last_error() {
    return error_from(GetLastError());
}

// One WriteFile call: a row is never split over two writes. NTFS reserves the space before it
// writes, so a full disk fails the call whole rather than leaving part of the row.
std::error_code write_whole(HANDLE handle, const std::string& text) {
    if (text.size() > MAXDWORD) return std::make_error_code(std::errc::file_too_large);
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return last_error();
    }
    if (written != text.size()) return std::make_error_code(std::errc::no_space_on_device);
    return {};
}

bool file_missing(const std::filesystem::path& file) {
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
}

enum class Publish { CREATED, EXISTS, FAILED };

struct Published {
    Publish outcome = Publish::FAILED;
    std::error_code error;
};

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
Published publish_new_file(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path staging = staging_name(file);
    std::error_code error;
    {
        Handle handle(CreateFileW(staging.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) return {Publish::FAILED, last_error()};
        error = write_whole(handle.get(), text);
        if (!error && !FlushFileBuffers(handle.get())) error = last_error();
    }
    Published result{Publish::FAILED, error};
    if (!error) {
        if (MoveFileExW(staging.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return {Publish::CREATED, {}};
        }
        result.error = last_error();
        // A name that is taken comes back as "already exists", or as "access denied" while
        // the other writer still has the new file open: either way there is a file to append to.
        if (!file_missing(file)) result.outcome = Publish::EXISTS;
    }
    DeleteFileW(staging.c_str());
    return result;
}

// Windows puts each FILE_APPEND_DATA write whole at the end of the file, whoever else
// appends; Wine finds the end first and writes there, so two writers can land on the same
// place. The writers therefore also take turns through an exclusive lock on one byte far
// beyond the end of any log: only writers ask for it, readers never meet it. Windows lets the
// lock go if the process dies holding it.
// Under the same lock the file's end is looked at first: an empty file gets the header, a
// last line without its line break gets one, in the same write as the row.
std::error_code append_locked(HANDLE handle, const std::string& header, const std::string& row) {
    OVERLAPPED place{};
    place.Offset = 0xFFFFFFFE;
    place.OffsetHigh = 0x7FFFFFFF;
    const bool locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place);
    std::string text;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handle, &size)) {
        char last = '\n';
        DWORD read = 0;
        OVERLAPPED at{};
        if (size.QuadPart > 0) {
            const unsigned long long offset = static_cast<unsigned long long>(size.QuadPart) - 1;
            at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFull);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        }
        if (size.QuadPart == 0 || (ReadFile(handle, &last, 1, &read, &at) && read == 1)) {
            text = lead_before_row(size.QuadPart, last, header);
        }
    }
    text += row;
    const std::error_code error = write_whole(handle, text);
    if (locked) UnlockFileEx(handle, 0, 1, 0, &place);
    return error;
}

}  // namespace

std::error_code append_row(const std::filesystem::path& file, const std::string& header,
                           const std::string& row) {
    // A file deleted between the steps below sends us round again; so does a file that another
    // program (a virus scanner, a backup) holds without sharing for a moment.
    constexpr int ATTEMPTS = 10;
    constexpr DWORD PAUSE_MS = 20;
    std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        if (file_missing(file)) {
            const Published published = publish_new_file(file, header + row);
            if (published.outcome == Publish::CREATED) return {};
            if (published.outcome == Publish::FAILED) return published.error;
        }
        // Sharing read, write and delete: other copies of the game, a report being made and
        // an editor that only reads may all have the file open at the same time.
        // FILE_READ_DATA only because LockFileEx asks for read or write access.
        Handle handle(CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) {
            const DWORD code = GetLastError();
            error = error_from(code);
            if (code == ERROR_FILE_NOT_FOUND) continue;
            if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
                Sleep(PAUSE_MS);
                continue;
            }
            return error;
        }
        error = append_locked(handle.get(), header, row);
        if (!error && !FlushFileBuffers(handle.get())) error = last_error();
        return error;
    }
    return error;
}

bool to_local_time(std::time_t stamp, std::tm& local) {
    return localtime_s(&local, &stamp) == 0;
}

}  // namespace family::log_file
