// Record files on POSIX systems: opened with O_NONBLOCK and checked with fstat() before a byte
// is read; the turn is flock() on the lock file. (The browser's in-memory file system has a
// single writer; its flock() grants every lock.)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/record_file.h"

namespace platform {

namespace {

int open_retrying(const std::filesystem::path& file, int flags) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

RecordText unreadable(int error) {
    return {RecordRead::Unreadable, {}, std::generic_category().message(error)};
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

RecordText read_record_file(const std::filesystem::path& path, std::size_t limit) {
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor file(open_retrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {RecordRead::Absent, {}, {}};
        if (errno == EISDIR || errno == ENXIO) return {RecordRead::NotAFile, {}, {}};
        return unreadable(errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return unreadable(errno);
    if (!S_ISREG(info.st_mode)) return {RecordRead::NotAFile, {}, {}};
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        return {RecordRead::TooLarge, {}, {}};
    }
    RecordText text{RecordRead::Read, {}, {}};
    // A file that grows while it is read is refused at the limit like one that was larger.
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return unreadable(errno);
        if (got == 0) break;
        text.bytes.append(buffer, static_cast<std::size_t>(got));
        if (text.bytes.size() > limit) return {RecordRead::TooLarge, {}, {}};
    }
    return text;
}

RecordTail read_record_tail(const std::filesystem::path& path, std::size_t budget) {
    const Descriptor file(open_retrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {{RecordRead::Absent, {}, {}}};
        if (errno == EISDIR || errno == ENXIO) return {{RecordRead::NotAFile, {}, {}}};
        return {unreadable(errno)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return {unreadable(errno)};
    if (!S_ISREG(info.st_mode)) return {{RecordRead::NotAFile, {}, {}}};
    const auto size = static_cast<unsigned long long>(info.st_size);
    const unsigned long long start = size > budget ? size - budget : 0;
    RecordTail tail{{RecordRead::Read, {}, {}}, start == 0};
    tail.text.bytes.resize(static_cast<std::size_t>(size - start));
    // What the file held when it was looked at; rows appended since are for the next look.
    std::size_t got = 0;
    while (got < tail.text.bytes.size()) {
        const ssize_t read = ::pread(file.get(), tail.text.bytes.data() + got,
                                     tail.text.bytes.size() - got, static_cast<off_t>(start + got));
        if (read < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (read < 0) return {unreadable(errno)};
        if (read == 0) break;  // cut short since it was looked at
        got += static_cast<std::size_t>(read);
    }
    tail.text.bytes.resize(got);
    return tail;
}

RecordTurn::RecordTurn(const std::filesystem::path& record)
    : m_lock(open_retrying(std::filesystem::path(record) += ".lock", O_RDWR | O_CREAT)) {
    if (m_lock < 0) return;
    while (::flock(static_cast<int>(m_lock), LOCK_EX) != 0 && errno == EINTR) {
    }
}

RecordTurn::~RecordTurn() {
    // Closing the lock file lets the turn go.
    if (m_lock >= 0) ::close(static_cast<int>(m_lock));
}

}  // namespace platform
