// The family's CSV session log. Each finished session becomes one row, appended with a single
// write so that several games (or copies of one game) can share a file without tearing rows.
#include "family/logging/session_logger.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <vector>

#include "family/logging/csv_row.h"
#include "family/logging/log_file.h"
#include "family/logging/session_log_format.h"

namespace family {

namespace {

const std::vector<std::string> COUNTER_COLUMNS(SESSION_LOG_COLUMNS.begin() + FIRST_COUNTER_COLUMN,
                                               SESSION_LOG_COLUMNS.end());

std::string header_row() {
    return format_row(
        std::vector<std::string>(SESSION_LOG_COLUMNS.begin(), SESSION_LOG_COLUMNS.end()));
}

// Local wall-clock time to the second; the fraction is dropped, not rounded.
std::string local_date_time(SessionLogger::Clock::time_point when) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when.time_since_epoch());
    const auto stamp = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    if (!log_file::to_local_time(stamp, local)) {
        return {};
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text, length);
}

int counter_or_zero(const std::map<std::string, int>& counters, const std::string& key) {
    const auto found = counters.find(key);
    return found == counters.end() ? 0 : found->second;
}

}  // namespace

SessionLogger::SessionLogger(std::string game_key, std::filesystem::path log_dir, NowFunction now)
    : game_key(std::move(game_key)),
      log_dir(log_dir.empty() ? std::filesystem::path("session_logs") : std::move(log_dir)),
      m_now(now ? std::move(now) : NowFunction(Clock::now)) {}

void SessionLogger::start(const std::string& language) {
    try {
        // A folder that cannot be made is not fatal: the session runs, its row is dropped.
        std::error_code ignored;
        std::filesystem::create_directories(log_dir, ignored);

        const Clock::time_point now = m_now();
        metrics.clear();
        metadata.clear();
        for (const std::string& key : COUNTER_COLUMNS) {
            metrics[key] = 0;
        }
        metadata["language"] = language;
        started_at = now;
        active = true;
    } catch (...) {
        active = false;
        started_at.reset();
        metrics.clear();
        metadata.clear();
    }
}

void SessionLogger::increment(const std::string& key, int amount) {
    if (!active) {
        return;
    }
    try {
        // Saturates instead of overflowing.
        int& counter = metrics[key];
        const long long sum = static_cast<long long>(counter) + amount;
        counter = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    } catch (...) {
    }
}

void SessionLogger::set_metric(const std::string& key, int value) {
    if (!active) {
        return;
    }
    try {
        metrics[key] = value;
    } catch (...) {
    }
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
    if (!active) {
        return;
    }
    try {
        metadata[key] = value;
    } catch (...) {
    }
}

void SessionLogger::finish(const std::string& status) {
    if (!active || !started_at) {
        return;
    }
    try {
        const Clock::time_point ended_at = m_now();
        // Truncated toward zero from the full readings; a clock set back gives a negative value.
        const auto duration =
            std::chrono::duration_cast<std::chrono::seconds>(ended_at - *started_at).count();
        const auto language = metadata.find("language");

        std::vector<std::string> fields{
            game_key,
            status,
            local_date_time(*started_at),
            local_date_time(ended_at),
            std::to_string(duration),
            language == metadata.end() ? std::string("ko") : language->second,
        };
        for (const std::string& key : COUNTER_COLUMNS) {
            fields.push_back(std::to_string(counter_or_zero(metrics, key)));
        }
        // The folder may have been removed while the session was open; the row is the player's
        // record, so the folder is made again rather than the row dropped.
        std::error_code ignored;
        std::filesystem::create_directories(log_dir, ignored);
        log_file::append_row(log_file_path(), header_row(), format_row(fields));
    } catch (...) {
        // The row is lost; the session still closes below and play goes on.
    }
    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
}

std::filesystem::path SessionLogger::log_file_path() const {
    return log_dir / session_log_file_name(game_key);
}

}  // namespace family
