// Record files on Windows: a handle's type is checked before a byte is read, and the turn is
// LockFileEx on the lock file, the lock the logs take turns with.
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/record_file.h"

namespace platform {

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

RecordText unreadable(DWORD error) {
    return {RecordRead::Unreadable, {}, std::system_category().message(static_cast<int>(error))};
}

}  // namespace

RecordText read_record_file(const std::filesystem::path& path, std::size_t limit) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {RecordRead::Absent, {}, {}};
        }
        return unreadable(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {RecordRead::NotAFile, {}, {}};
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return unreadable(GetLastError());
    // A named pipe or a device reads as a file name too; only a file on a disk is read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {RecordRead::NotAFile, {}, {}};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return unreadable(GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > limit) {
        return {RecordRead::TooLarge, {}, {}};
    }
    RecordText text{RecordRead::Read, {}, {}};
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return unreadable(GetLastError());
        }
        if (got == 0) break;
        text.bytes.append(buffer, got);
        // A file that grows while it is read is refused at the limit like one that was larger.
        if (text.bytes.size() > limit) return {RecordRead::TooLarge, {}, {}};
    }
    return text;
}

RecordTail read_record_tail(const std::filesystem::path& path, std::size_t budget) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {{RecordRead::Absent, {}, {}}};
        }
        return {unreadable(error)};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {{RecordRead::NotAFile, {}, {}}};
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {unreadable(GetLastError())};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {{RecordRead::NotAFile, {}, {}}};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return {unreadable(GetLastError())};
    const auto length = static_cast<unsigned long long>(size.QuadPart);
    const unsigned long long start = length > budget ? length - budget : 0;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(start);
    if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return {unreadable(GetLastError())};
    RecordTail tail{{RecordRead::Read, {}, {}}, start == 0};
    tail.text.bytes.resize(static_cast<std::size_t>(length - start));
    std::size_t got = 0;
    while (got < tail.text.bytes.size()) {
        DWORD read = 0;
        const auto wanted = static_cast<DWORD>(
            std::min<std::size_t>(tail.text.bytes.size() - got, static_cast<std::size_t>(1) << 20));
        if (!ReadFile(file.get(), tail.text.bytes.data() + got, wanted, &read, nullptr)) {
            return {unreadable(GetLastError())};
        }
        if (read == 0) break;  // cut short since it was looked at
        got += read;
    }
    tail.text.bytes.resize(got);
    return tail;
}

RecordTurn::RecordTurn(const std::filesystem::path& record)
    : m_lock(reinterpret_cast<std::intptr_t>(CreateFileW(
          (std::filesystem::path(record) += L".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
          FILE_ATTRIBUTE_NORMAL, nullptr))) {
    const HANDLE lock = reinterpret_cast<HANDLE>(m_lock);
    if (lock == INVALID_HANDLE_VALUE) return;
    OVERLAPPED place{};
    LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place);
}

RecordTurn::~RecordTurn() {
    // Closing the lock file lets the turn go.
    const HANDLE lock = reinterpret_cast<HANDLE>(m_lock);
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
}

}  // namespace platform
