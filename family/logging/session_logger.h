// The family's CSV session log: one open session in memory, one appended row per finished
// session, in a file per game inside one common folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace family {

class SessionLogger {
public:
    using Clock = std::chrono::system_clock;
    using NowFunction = std::function<Clock::time_point()>;

    // An empty log_dir means "session_logs" in the working folder; games pass default_log_dir().
    explicit SessionLogger(std::string game_key, std::filesystem::path log_dir = {},
                           NowFunction now = Clock::now);

    void start(const std::string& language = "ko");
    void increment(const std::string& key, int amount = 1);
    void set_metric(const std::string& key, int value);
    void set_metadata(const std::string& key, const std::string& value);
    // Appends the session's row and closes it. Never throws; a failed write drops the row.
    void finish(const std::string& status);

    std::filesystem::path log_file_path() const;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active = false;
    std::optional<Clock::time_point> started_at;
    std::map<std::string, int> metrics;
    std::map<std::string, std::string> metadata;

private:
    NowFunction m_now;
};

// Where a game's logs live: for an installed copy of the game whose data folder is named
// `app_folder`, "session_logs" in the user's data folder for it; otherwise (a source checkout)
// `checkout_log_dir`, which the game names.
std::filesystem::path default_log_dir(std::string_view app_folder,
                                      const std::filesystem::path& checkout_log_dir);

}  // namespace family
