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
#include <system_error>
#include <vector>

namespace family {

// What the program and the menu say when a row could not be written, before the reason.
inline constexpr std::string_view RECORD_NOT_SAVED = "게임 기록을 저장하지 못했습니다";

// Why a session's row is not in its log file.
struct SessionLogFailure {
    enum class Cause {
        NO_SPACE,        // the disk is full
        READ_ONLY,       // a read-only disk
        NO_PERMISSION,   // the folder or the file may not be written
        FOLDER_IS_FILE,  // a file stands where the log's folder (or one above it) should be
        FILE_IS_FOLDER,  // a folder stands where the log file should be
        BROKEN_LINK,     // the log file is a link to a file that does not exist
        NO_FOLDER,       // the folder could not be found or made
        IN_USE,          // another program holds the file and shares no writing
        OTHER,           // anything else; `detail` says what
    };
    std::filesystem::path file;
    Cause cause = Cause::OTHER;
    std::string detail;  // the system's own words

    // The cause in a few Korean words, for the player's carer.
    std::string reason() const;
};

// Names the cause of `error`, met while appending to `file`, by what stands in its place now.
SessionLogFailure classify_log_failure(const std::filesystem::path& file,
                                       const std::error_code& error);

// Where a logger's rows go: stores `row` (ended by CR LF), `header` first into a log that has no
// line yet, and says why the row is missing when it could not be stored. Never throws.
using LogRowSink = std::function<std::optional<SessionLogFailure>(const std::string& header,
                                                                  const std::string& row)>;

// Appends `row` to the log file `file` in one write (log_file::append_row), making its folder
// first; why it is not there when it could not be written. Never throws.
std::optional<SessionLogFailure> append_log_row(const std::filesystem::path& file,
                                                const std::string& header, const std::string& row);

class SessionLogger {
public:
    using Clock = std::chrono::system_clock;
    using NowFunction = std::function<Clock::time_point()>;

    // Rows appended to the log file in `log_dir`, made when a session starts. An empty log_dir
    // means "session_logs" in the working folder; games pass default_log_dir().
    explicit SessionLogger(std::string game_key, std::filesystem::path log_dir = {},
                           NowFunction now = Clock::now);
    // Rows handed to `sink`; `log_name` is what a failure names.
    SessionLogger(std::string game_key, LogRowSink sink, std::filesystem::path log_name,
                  NowFunction now = Clock::now);

    // Opens a session; what kept it from opening when it could not (nothing was opened).
    std::optional<SessionLogFailure> start(const std::string& language = "ko");
    void increment(const std::string& key, int amount = 1);
    void set_metric(const std::string& key, int value);
    // Appends the session's row and closes it. Never throws; a row that cannot be written is
    // dropped whole and the reason given back. Outside a session: nothing, and no failure.
    std::optional<SessionLogFailure> finish(const std::string& status);

    // The log file, or the name the sink's log goes by.
    const std::filesystem::path& log_file_path() const { return m_log_name; }

    const std::string& game_key() const { return m_game_key; }
    const std::filesystem::path& log_dir() const { return m_log_dir; }
    // Whether a session is open, when it started and its counters so far.
    bool active() const { return m_active; }
    const std::optional<Clock::time_point>& started_at() const { return m_started_at; }
    const std::map<std::string, int>& metrics() const { return m_metrics; }

private:
    std::string m_game_key;
    std::filesystem::path m_log_dir;
    std::filesystem::path m_log_name;
    LogRowSink m_sink;
    // The folder made when a session starts (a logger of a file only).
    bool m_makes_folder = false;
    bool m_active = false;
    std::optional<Clock::time_point> m_started_at;
    std::map<std::string, int> m_metrics;
    std::string m_language;
    NowFunction m_now;
};

// Local wall-clock time to the second in the logs' form, YYYY-MM-DDTHH:MM:SS; the fraction is
// dropped, not rounded. Empty when the time cannot be converted.
std::string log_date_time(SessionLogger::Clock::time_point when);

// The exception being handled, as the reason a row of `file` is missing. Only inside a catch.
SessionLogFailure failure_of_current_exception(const std::filesystem::path& file);

// Where a game's logs live: for an installed copy of the game whose data folder is named
// `app_folder`, "session_logs" in the user's data folder for it; otherwise (a source checkout)
// `checkout_log_dir`, which the game names.
std::filesystem::path default_log_dir(std::string_view app_folder,
                                      const std::filesystem::path& checkout_log_dir);

// The line for standard error at start when any of `folders` (where the game keeps its records)
// lies inside the system's temporary folder, which the system empties on its own: every such
// folder is named. Nothing otherwise, also when the temporary folder cannot be told.
std::optional<std::string> temporary_folder_warning(
    const std::vector<std::filesystem::path>& folders);

}  // namespace family
