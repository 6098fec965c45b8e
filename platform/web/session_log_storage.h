// Keeps the session log in the page's localStorage. The logger appends each finished session's
// row to a file of the module's in-memory file system; the rows are taken from there and handed
// to the page's record (window.__breloSessionLog), which adds them to what storage holds at that
// moment, or keeps them in memory when storage refuses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SessionLogStorage {
public:
    // `storage_key` is the localStorage key of the record; `header` the log's first line (with
    // its line break), written first into a stored value that is empty or not there.
    SessionLogStorage(std::filesystem::path log_file, std::string storage_key, std::string header)
        : m_log_file(std::move(log_file)),
          m_storage_key(std::move(storage_key)),
          m_header(std::move(header)) {}

    // Sets up the page's record (window.__breloSessionLog: storage key, file name, the rows not
    // stored yet) and starts the in-memory file empty.
    void open();
    // From now on the logger writes to `log_file`, whose rows belong to the player `player_id`
    // (empty: no player, the log as it always was). The rows written before go to the record
    // they were written for first.
    void use_player(const std::string& player_id, std::filesystem::path log_file);
    // Hands the rows the logger appended since the last call to the page's record and empties
    // the file; the record then stores them with any it could not store before.
    void store_new_rows();

private:
    std::filesystem::path m_log_file;
    std::string m_storage_key;
    std::string m_header;
};

// The session record as the page has it: the stored log followed by any rows storage refused,
// as UTF-8 (a lone UTF-16 surrogate becomes U+FFFD, a NUL stays); nothing when there is neither.
std::optional<std::string> page_session_log();

}  // namespace platform
