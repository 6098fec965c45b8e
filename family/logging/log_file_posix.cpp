// The session log's file operations on POSIX systems (Linux, macOS, the browser's in-memory
// file system): O_APPEND writes, fsync, and a new file published whole through link().
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "family/logging/log_file.h"

namespace family::log_file {

namespace {

// The process's file creation mask. umask() can only be read by setting it, so it is set back
// at once; the game creates files from one thread only.
mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool write_whole(int fd, const std::string& text) {
    errno = 0;
    ssize_t written = -1;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Appends `text` in one write(2). A write cut short (the disk filled up inside the row) would
// leave a torn row, so the fragment is cut off again, but only while it is still the file's
// tail: a row another writer appended after it is never touched.
std::error_code append_once(int fd, const std::string& text) {
    ssize_t written = -1;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size())) return {};
    if (written < 0) return last_error();
    if (written > 0) {
        // With O_APPEND the offset is the end of what this write put there.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat now {};
        // If even the cut fails nothing more can be done; the fragment stays.
        if (end >= written && ::fstat(fd, &now) == 0 && now.st_size == end &&
            ::ftruncate(fd, end - written) != 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
    }
    // A short write without an error is the file system saying it is full.
    return std::make_error_code(std::errc::no_space_on_device);
}

int open_retrying(const std::filesystem::path& file, int flags) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens an existing log for appending, for reading too where allowed: the last byte tells
// whether the last line has its line break.
int open_existing(const std::filesystem::path& file, bool& readable) {
    readable = true;
    int fd = open_retrying(file, O_RDWR | O_APPEND);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = open_retrying(file, O_WRONLY | O_APPEND);
    }
    return fd;
}

// Writers of one file take turns between looking at its end and appending, so that two of
// them never both add the header or the missing line break. (The browser's in-memory file
// system has a single writer; its flock() grants every lock.)
class TurnLock {
public:
    explicit TurnLock(int fd) : m_fd(fd) {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~TurnLock() { ::flock(m_fd, LOCK_UN); }
    TurnLock(const TurnLock&) = delete;
    TurnLock& operator=(const TurnLock&) = delete;

private:
    int m_fd;
};

// The header in an empty file, or the line break a torn last line lacks, then the row: one
// write. A file that cannot be read (write-only) gets the row alone.
std::error_code append_after_tail(int fd, bool readable, const std::string& header,
                                  const std::string& row) {
    std::string text;
    {
        TurnLock turn(fd);
        struct stat now {};
        char last = '\n';
        if (readable && ::fstat(fd, &now) == 0 &&
            (now.st_size == 0 || ::pread(fd, &last, 1, now.st_size - 1) == 1)) {
            text = lead_before_row(now.st_size, last, header);
        }
        text += row;
        if (const std::error_code error = append_once(fd, text)) return error;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) return last_error();
    return {};
}

enum class Publish { CREATED, EXISTS, NO_LINKS, FAILED };

struct Published {
    Publish outcome = Publish::FAILED;
    std::error_code error;
};

// Brings a new log file into being already holding `text`: the text is written to a private
// file beside it, which is then hard-linked under the log's name. link() refuses an existing
// name, so of several racing writers exactly one creates the file, and nobody can append a row
// to it before its header is there.
Published publish_new_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path staging = file;
    // Appended piece by piece: g++ 12 misreports operator+ chains here (-Wrestrict).
    std::string staging_name = ".";
    staging_name += file.filename().string();
    staging_name += ".new-XXXXXX";
    staging.replace_filename(staging_name);
    std::string name = staging.string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return {Publish::FAILED, last_error()};
    }
    // mkstemp makes the file private (0600); it gets the mode any new file of the user gets.
    std::error_code error;
    if (::fchmod(fd, 0666 & ~current_umask()) != 0 || !write_whole(fd, text)) {
        error = errno != 0 ? last_error() : std::make_error_code(std::errc::no_space_on_device);
    } else if (::fsync(fd) != 0) {
        error = last_error();
    }
    ::close(fd);
    Published result{Publish::FAILED, error};
    if (!error) {
        if (::link(name.c_str(), file.c_str()) == 0) {
            result.outcome = Publish::CREATED;
        } else if (errno == EEXIST) {
            result.outcome = Publish::EXISTS;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            // EMLINK: the browser's in-memory file system has no hard links and says so this way.
            result.outcome = Publish::NO_LINKS;
        } else {
            result.error = last_error();
        }
    }
    ::unlink(name.c_str());
    return result;
}

// Every row goes out in one write(2) on an O_APPEND descriptor, so concurrent appenders never
// interleave inside a row. A row that does not fit is lost whole (see append_once).
std::error_code append_text(const std::filesystem::path& file, const std::string& header,
                            const std::string& row) {
    // A file deleted between the steps below sends us round again; a name that stays missing
    // however often it is looked at (a link to a file that does not exist) ends the attempts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat existing {};
        if (::stat(file.c_str(), &existing) != 0 && errno == ENOENT) {
            const Published published = publish_new_file(file, header + row);
            if (published.outcome == Publish::CREATED) return {};
            if (published.outcome == Publish::FAILED) return published.error;
            if (published.outcome == Publish::NO_LINKS) {
                // A file system without hard links: create the file in place. The creator
                // still writes header and row at once; only a writer appending in the instant
                // between creation and that write could come before the header.
                const int fd = open_retrying(file, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
                if (fd >= 0) {
                    std::error_code error = append_once(fd, header + row);
                    if (!error && ::fsync(fd) != 0 && errno != EINVAL) error = last_error();
                    ::close(fd);
                    return error;
                }
                if (errno != EEXIST) {
                    return last_error();
                }
            }
        }
        bool readable = true;
        const int fd = open_existing(file, readable);
        if (fd < 0) {
            if (errno == ENOENT) {
                continue;
            }
            return last_error();
        }
        const std::error_code error = append_after_tail(fd, readable, header, row);
        ::close(fd);
        return error;
    }
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

}  // namespace

std::error_code append_row(const std::filesystem::path& file, const std::string& header,
                           const std::string& row) {
    return append_text(file, header, row);
}

bool to_local_time(std::time_t stamp, std::tm& local) {
    return localtime_r(&stamp, &local) != nullptr;
}

}  // namespace family::log_file
