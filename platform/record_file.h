// The game's small record files (the players list, the carer's settings) are read and changed
// the way the logs are appended to: a copy of the game never waits on something that is not a
// plain file, and a change is made on what the file holds at that moment, while every other copy
// waits its turn, then written in one step. One implementation per kind of system
// (record_file_posix.cpp, record_file_windows.cpp), chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/atomic_file.h"

namespace platform {

enum class RecordRead {
    Read,        // `bytes` holds the whole file
    Absent,      // no file of that name (or its folder is missing)
    NotAFile,    // a folder, a FIFO, a device: never opened for reading
    TooLarge,    // larger than the reader's limit; nothing was read
    Unreadable,  // it is there, but it could not be read (permissions, an I/O error)
};

struct RecordText {
    RecordRead outcome = RecordRead::Absent;
    std::string bytes;
    // For the person who reads the message: the system's reason when it could not be read.
    std::string reason;
};

// Reads `path` whole when it is a regular file of at most `limit` bytes. Opening never blocks:
// a FIFO or a device is seen for what it is before a byte is read. Never throws.
RecordText read_record_file(const std::filesystem::path& path, std::size_t limit);

// The end of a record that grows without bound (an answer log): at most `budget` bytes read from
// the end of `path` when it is a regular file, opened as read_record_file opens it, so that the
// work is the same however large the file has grown or whatever it holds.
struct RecordTail {
    // Read (bytes holds the file's last bytes), Absent, NotAFile or Unreadable; never TooLarge.
    RecordText text;
    // The bytes start at the file's start: its first line is whole.
    bool from_start = false;
};
RecordTail read_record_tail(const std::filesystem::path& path, std::size_t budget);

// The file a link points to, followed to its end (relative links from their own folder), so
// that replacing a linked record writes the file the carer linked to and keeps the link. A path
// that is no link comes back as it is; a link that loops comes back as the link itself.
std::filesystem::path followed_links(const std::filesystem::path& path);

// The record's turn, held from construction to destruction: an exclusive lock on "<name>.lock"
// beside the record, which every copy of the game takes before changing it and the system lets
// go when a process dies. The record itself cannot carry the lock: it is replaced by a rename,
// and a copy waiting on the old file's lock would wake up holding a lock on a file nobody reads
// any more. A lock file that cannot be made (a read-only folder) leaves the turn untaken; the
// write that follows then fails on its own.
class RecordTurn {
public:
    explicit RecordTurn(const std::filesystem::path& record);
    ~RecordTurn();
    RecordTurn(const RecordTurn&) = delete;
    RecordTurn& operator=(const RecordTurn&) = delete;

private:
    std::intptr_t m_lock;  // a descriptor or a HANDLE
};

// What `change` makes of the record: nothing to leave the file as it is, else its new bytes.
using RecordChange = std::function<std::optional<std::string>(const RecordText&)>;

// Changes the record at `path` on what it holds now: takes the record's turn, reads the file, calls
// `change`, and replaces the file with what it returns in one step (replace_file), all before
// letting the turn go. Links are followed first. Returns why the new bytes could not be written
// (None when nothing was to be written). Never throws; `change` is called exactly once.
WriteFailure update_record_file(const std::filesystem::path& path, std::size_t limit,
                                const RecordChange& change);

}  // namespace platform
