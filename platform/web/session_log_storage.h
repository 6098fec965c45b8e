// Keeps the session log across page reloads: the CSV lives in the game's in-memory file system
// and is copied to the page's localStorage whenever it grew, and copied back before a game
// starts. The page offers the stored copy as a download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class SessionLogStorage {
public:
    // `storage_key` is the localStorage key the page also reads for its download.
    SessionLogStorage(std::filesystem::path log_file, std::string storage_key)
        : m_log_file(std::move(log_file)), m_storage_key(std::move(storage_key)) {}

    // Writes the stored copy, if any, over the in-memory file, and tells the page the storage key
    // and the log's file name (window.__breloSessionLog), which its download uses.
    void restore();
    // Stores the file when its size changed since the last store (a row was appended); a
    // stat of the in-memory file is all an unchanged frame costs.
    void store_if_changed();
    void store();

private:
    std::filesystem::path m_log_file;
    std::string m_storage_key;
    std::uintmax_t m_stored_size = 0;
};

}  // namespace platform
