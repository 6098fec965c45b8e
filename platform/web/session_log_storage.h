// Keeps the session log across page reloads: the CSV lives in the game's in-memory file system
// and is copied to the page's localStorage whenever it grew, and copied back before a game
// starts. The page offers the stored copy as a download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// The localStorage key the page reads for its download.
inline constexpr const char* SESSION_LOG_STORAGE_KEY = "karubin.sessionLog";

class SessionLogStorage {
public:
    explicit SessionLogStorage(std::filesystem::path log_file) : m_log_file(std::move(log_file)) {}

    // Writes the stored copy, if any, over the in-memory file.
    void restore();
    // Stores the file when its size changed since the last store (a row was appended); a
    // stat of the in-memory file is all an unchanged frame costs.
    void store_if_changed();
    void store();

private:
    std::filesystem::path m_log_file;
    std::uintmax_t m_stored_size = 0;
};

}  // namespace platform
