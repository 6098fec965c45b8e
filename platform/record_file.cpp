// What changing a record file is on every system; the reading and the turn are each system's own
// (record_file_posix.cpp, record_file_windows.cpp).
#include "platform/record_file.h"

#include <system_error>

namespace platform {

std::filesystem::path followed_links(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    // As many links as the system itself follows before it calls it a loop.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) return at;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

WriteFailure update_record_file(const std::filesystem::path& path, std::size_t limit,
                                const RecordChange& change) {
    const std::filesystem::path record = followed_links(path);
    const RecordTurn turn(record);
    const std::optional<std::string> bytes = change(read_record_file(record, limit));
    if (!bytes) return WriteFailure::None;
    return replace_file(record, *bytes);
}

}  // namespace platform
