// Replacing a file on POSIX systems: an exclusive new file beside it, written and synced, then
// rename(), which swaps the name over in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/atomic_file.h"
#include "platform/record_file.h"

namespace platform {

namespace {

WriteFailure failure_of(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return WriteFailure::NoSpace;
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteFailure::NoPermission;
        case ENOENT:
        case ENOTDIR:
            return WriteFailure::NoFolder;
        case EISDIR:
            return WriteFailure::NotAFile;
        default:
            return WriteFailure::Other;
    }
}

// Closes and removes the unfinished new file, keeping the first error.
WriteFailure abandon(int fd, const std::filesystem::path& temp, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return failure_of(error);
}

}  // namespace

WriteFailure replace_file(const std::filesystem::path& given, std::string_view bytes) {
    // A linked file is replaced where the link points, so the link stays.
    const std::filesystem::path path = followed_links(given);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        return WriteFailure::NotAFile;
    }
    const std::filesystem::path folder = path.parent_path();
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + a temporary string.
    std::string stem(".");
    stem += path.filename().string();
    stem += '.';
    stem += std::to_string(::getpid());
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder / (stem + "-" + std::to_string(attempt) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) return failure_of(errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return abandon(fd, temp, result < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(result);
    }
    // Synced before the rename, so that a crash cannot leave the name on an empty file.
    if (::fsync(fd) != 0) return abandon(fd, temp, errno);
    const int closed = ::close(fd);
    if (closed != 0) return abandon(-1, temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(-1, temp, errno);
    return WriteFailure::None;
}

}  // namespace platform
