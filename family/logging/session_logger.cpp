// The family's CSV session log. Each finished session becomes one row, appended with a single
// write so that several games (or copies of one game) can share a file without tearing rows.
#include "family/logging/session_logger.h"

#include <algorithm>
#include <ctime>
#include <exception>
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

int counter_or_zero(const std::map<std::string, int>& counters, const std::string& key) {
    const auto found = counters.find(key);
    return found == counters.end() ? 0 : found->second;
}

}  // namespace

std::string log_date_time(SessionLogger::Clock::time_point when) {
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

SessionLogFailure failure_of_current_exception(const std::filesystem::path& file) {
    try {
        throw;
    } catch (const std::exception& error) {
        return {file, SessionLogFailure::Cause::OTHER, error.what()};
    } catch (...) {
        return {file, SessionLogFailure::Cause::OTHER, "unknown error"};
    }
}

std::optional<SessionLogFailure> append_log_row(const std::filesystem::path& file,
                                                const std::string& header, const std::string& row) {
    try {
        // The folder may have been removed meanwhile; the row is the player's record, so the
        // folder is made again rather than the row dropped.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (const std::error_code error = log_file::append_row(file, header, row)) {
            return classify_log_failure(file, error);
        }
        return std::nullopt;
    } catch (...) {
        try {
            return failure_of_current_exception(file);
        } catch (...) {
            return SessionLogFailure{};
        }
    }
}

SessionLogger::SessionLogger(std::string game_key, std::filesystem::path log_dir, NowFunction now)
    : m_game_key(std::move(game_key)),
      m_log_dir(log_dir.empty() ? std::filesystem::path("session_logs") : std::move(log_dir)),
      m_log_name(m_log_dir / session_log_file_name(m_game_key)),
      m_sink([file = m_log_name](const std::string& header, const std::string& row) {
          return append_log_row(file, header, row);
      }),
      m_makes_folder(true),
      m_now(now ? std::move(now) : NowFunction(Clock::now)) {}

SessionLogger::SessionLogger(std::string game_key, LogRowSink sink, std::filesystem::path log_name,
                             NowFunction now)
    : m_game_key(std::move(game_key)),
      m_log_dir(log_name.parent_path()),
      m_log_name(std::move(log_name)),
      m_sink(std::move(sink)),
      m_now(now ? std::move(now) : NowFunction(Clock::now)) {}

std::optional<SessionLogFailure> SessionLogger::start(const std::string& language) {
    try {
        // A folder that cannot be made is not fatal: the session runs, its row is dropped.
        if (m_makes_folder) {
            std::error_code ignored;
            std::filesystem::create_directories(m_log_dir, ignored);
        }

        const Clock::time_point now = m_now();
        m_metrics.clear();
        for (const std::string& key : COUNTER_COLUMNS) {
            m_metrics[key] = 0;
        }
        m_language = language;
        m_started_at = now;
        m_active = true;
        return std::nullopt;
    } catch (...) {
        m_active = false;
        m_started_at.reset();
        m_metrics.clear();
        return failure_of_current_exception(log_file_path());
    }
}

void SessionLogger::increment(const std::string& key, int amount) {
    if (!m_active) {
        return;
    }
    try {
        // Saturates instead of overflowing.
        int& counter = m_metrics[key];
        const long long sum = static_cast<long long>(counter) + amount;
        counter = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    } catch (...) {
    }
}

void SessionLogger::set_metric(const std::string& key, int value) {
    if (!m_active) {
        return;
    }
    try {
        m_metrics[key] = value;
    } catch (...) {
    }
}

std::optional<SessionLogFailure> SessionLogger::finish(const std::string& status) {
    if (!m_active || !m_started_at) {
        return std::nullopt;
    }
    std::optional<SessionLogFailure> failure;
    try {
        const Clock::time_point ended_at = m_now();
        // Truncated toward zero from the full readings; a clock set back gives a negative value.
        const auto duration =
            std::chrono::duration_cast<std::chrono::seconds>(ended_at - *m_started_at).count();

        std::vector<std::string> fields{
            m_game_key,
            status,
            log_date_time(*m_started_at),
            log_date_time(ended_at),
            std::to_string(duration),
            m_language,
        };
        for (const std::string& key : COUNTER_COLUMNS) {
            fields.push_back(std::to_string(counter_or_zero(m_metrics, key)));
        }
        failure = m_sink(header_row(), format_row(fields));
    } catch (...) {
        // The row is lost; the session still closes below and play goes on.
        try {
            failure = failure_of_current_exception(log_file_path());
        } catch (...) {
            failure = SessionLogFailure{};
        }
    }
    m_active = false;
    m_started_at.reset();
    m_metrics.clear();
    return failure;
}

std::string SessionLogFailure::reason() const {
    switch (cause) {
        case Cause::NO_SPACE:
            return "저장 공간이 가득 찼습니다";
        case Cause::READ_ONLY:
            return "읽기 전용 저장 장치입니다";
        case Cause::NO_PERMISSION:
            return "파일이나 폴더에 쓸 권한이 없습니다";
        case Cause::FOLDER_IS_FILE:
            return "기록 폴더 자리에 같은 이름의 파일이 있습니다";
        case Cause::FILE_IS_FOLDER:
            return "기록 파일 자리에 같은 이름의 폴더가 있습니다";
        case Cause::BROKEN_LINK:
            return "기록 파일이 없는 파일을 가리키는 링크입니다";
        case Cause::NO_FOLDER:
            return "기록 폴더를 찾을 수 없습니다";
        case Cause::IN_USE:
            return "다른 프로그램이 기록 파일을 열어 두고 있습니다";
        case Cause::OTHER:
            break;
    }
    return detail.empty() ? "알 수 없는 오류입니다" : "오류: " + detail;
}

SessionLogFailure classify_log_failure(const std::filesystem::path& file,
                                       const std::error_code& error) {
    namespace fs = std::filesystem;
    using Cause = SessionLogFailure::Cause;
    SessionLogFailure failure{file, Cause::OTHER, error.message()};
    std::error_code ignored;
    // What stands in the log's place tells more than the error: a folder made a file says
    // "not a directory" or "exists", a link to nothing says "no such file".
    for (fs::path above = file.parent_path(); !above.empty(); above = above.parent_path()) {
        const fs::file_status status = fs::status(above, ignored);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) failure.cause = Cause::FOLDER_IS_FILE;
            break;
        }
        if (above == above.parent_path()) break;
    }
    if (failure.cause != Cause::OTHER) return failure;
    const fs::file_status link = fs::symlink_status(file, ignored);
    if (fs::is_symlink(link) && !fs::exists(fs::status(file, ignored))) {
        failure.cause = Cause::BROKEN_LINK;
    } else if (fs::is_directory(fs::status(file, ignored))) {
        failure.cause = Cause::FILE_IS_FOLDER;
    } else if (error == std::errc::no_space_on_device || error == std::errc::file_too_large) {
        failure.cause = Cause::NO_SPACE;
    } else if (error == std::errc::read_only_file_system) {
        failure.cause = Cause::READ_ONLY;
    } else if (error == std::errc::permission_denied ||
               error == std::errc::operation_not_permitted) {
        failure.cause = Cause::NO_PERMISSION;
    } else if (error == std::errc::device_or_resource_busy) {
        failure.cause = Cause::IN_USE;
    } else if (error == std::errc::no_such_file_or_directory ||
               error == std::errc::not_a_directory) {
        failure.cause = Cause::NO_FOLDER;
    }
    return failure;
}

}  // namespace family
