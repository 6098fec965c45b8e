// The session log's file operations on POSIX systems (Linux, macOS, the browser's in-memory
// file system): O_APPEND writes, fsync, and a new file published whole through link().
#include <fcntl.h>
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
    ssize_t written = -1;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

// Appends `row` in one write(2). A write cut short (the disk filled up inside the row) would
// leave a torn row that the next row is glued to, so the fragment is cut off again, but only
// while it is still the file's tail: a row another writer appended after it is never touched.
bool append_once(int fd, const std::string& row) {
    ssize_t written = -1;
    do {
        written = ::write(fd, row.data(), row.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(row.size())) return true;
    if (written > 0) {
        // With O_APPEND the offset is the end of what this write put there.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat now {};
        if (end >= written && ::fstat(fd, &now) == 0 && now.st_size == end &&
            ::ftruncate(fd, end - written) != 0) {
            return false;  // nothing more can be done; the fragment stays
        }
    }
    return false;
}

int open_retrying(const std::filesystem::path& file, int flags) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

enum class Publish { CREATED, EXISTS, NO_LINKS, FAILED };

// Brings a new log file into being already holding `text`: the text is written to a private
// file beside it, which is then hard-linked under the log's name. link() refuses an existing
// name, so of several racing writers exactly one creates the file, and nobody can append a row
// to it before its header is there.
Publish publish_new_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path staging = file;
    // Appended piece by piece: g++ 12 misreports operator+ chains here (-Wrestrict).
    std::string staging_name = ".";
    staging_name += file.filename().string();
    staging_name += ".new-XXXXXX";
    staging.replace_filename(staging_name);
    std::string name = staging.string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Publish::FAILED;
    }
    // mkstemp makes the file private (0600); it gets the mode any new file of the user gets.
    const bool written =
        ::fchmod(fd, 0666 & ~current_umask()) == 0 && write_whole(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    Publish result = Publish::FAILED;
    if (written) {
        if (::link(name.c_str(), file.c_str()) == 0) {
            result = Publish::CREATED;
        } else if (errno == EEXIST) {
            result = Publish::EXISTS;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            // EMLINK: the browser's in-memory file system has no hard links and says so this way.
            result = Publish::NO_LINKS;
        }
    }
    ::unlink(name.c_str());
    return result;
}

// Every row goes out in one write(2) on an O_APPEND descriptor, so concurrent appenders never
// interleave inside a row. A row that does not fit is lost whole (see append_once).
void append_text(const std::filesystem::path& file, const std::string& header,
                 const std::string& row) {
    // A file deleted between the steps below sends us round again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat existing {};
        if (::stat(file.c_str(), &existing) != 0 && errno == ENOENT) {
            const Publish published = publish_new_file(file, header + row);
            if (published == Publish::CREATED || published == Publish::FAILED) {
                return;
            }
            if (published == Publish::NO_LINKS) {
                // A file system without hard links: create the file in place. The creator
                // still writes header and row at once; only a writer appending in the instant
                // between creation and that write could come before the header.
                const int fd = open_retrying(file, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
                if (fd >= 0) {
                    if (append_once(fd, header + row)) {
                        ::fsync(fd);
                    }
                    ::close(fd);
                    return;
                }
                if (errno != EEXIST) {
                    return;
                }
            }
        }
        const int fd = open_retrying(file, O_WRONLY | O_APPEND);
        if (fd < 0) {
            if (errno == ENOENT) {
                continue;
            }
            return;
        }
        if (append_once(fd, row)) {
            ::fsync(fd);
        }
        ::close(fd);
        return;
    }
}

}  // namespace

void append_row(const std::filesystem::path& file, const std::string& header,
                const std::string& row) {
    append_text(file, header, row);
}

bool to_local_time(std::time_t stamp, std::tm& local) {
    return localtime_r(&stamp, &local) != nullptr;
}

}  // namespace family::log_file
