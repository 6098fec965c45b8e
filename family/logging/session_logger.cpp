// The family's CSV session log. Each finished session becomes one row, appended with a single
// write so that several games (or copies of one game) can share a file without tearing rows.
#include "family/logging/session_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <vector>

#include "family/logging/csv_row.h"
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
    if (localtime_r(&stamp, &local) == nullptr) {
        return {};
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text, length);
}

bool write_whole(int fd, const std::string& text) {
    ssize_t written = -1;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

// Appends `row` in one write(2). A write cut short (the disk filled up inside the row) would
// leave a torn row that the next row is glued to, so the fragment is cut off again, but only
// while it is still the file's tail: a row another writer appended after it is never touched.
bool append_row(int fd, const std::string& row) {
    ssize_t written = -1;
    do {
        written = ::write(fd, row.data(), row.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(row.size())) return true;
    if (written > 0) {
        // With O_APPEND the offset is the end of what this write put there.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat now {};
        if (end >= written && ::fstat(fd, &now) == 0 && now.st_size == end &&
            ::ftruncate(fd, end - written) != 0) {
            return false;  // nothing more can be done; the fragment stays
        }
    }
    return false;
}

int open_retrying(const std::filesystem::path& file, int flags) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

enum class Publish { CREATED, EXISTS, NO_LINKS, FAILED };

// Brings a new log file into being already holding `text`: the text is written to a private
// file beside it, which is then hard-linked under the log's name. link() refuses an existing
// name, so of several racing writers exactly one creates the file, and nobody can append a row
// to it before its header is there.
Publish publish_new_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path staging = file;
    // Appended piece by piece: g++ 12 misreports operator+ chains here (-Wrestrict).
    std::string staging_name = ".";
    staging_name += file.filename().string();
    staging_name += ".new-XXXXXX";
    staging.replace_filename(staging_name);
    std::string name = staging.string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Publish::FAILED;
    }
    const bool written = ::fchmod(fd, 0644) == 0 && write_whole(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    Publish result = Publish::FAILED;
    if (written) {
        if (::link(name.c_str(), file.c_str()) == 0) {
            result = Publish::CREATED;
        } else if (errno == EEXIST) {
            result = Publish::EXISTS;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
            // EMLINK: the browser's in-memory file system has no hard links and says so this way.
            result = Publish::NO_LINKS;
        }
    }
    ::unlink(name.c_str());
    return result;
}

// Every row goes out in one write(2) on an O_APPEND descriptor, so concurrent appenders never
// interleave inside a row. A row that does not fit is lost whole (see append_row).
void append_text(const std::filesystem::path& file, const std::string& header,
                 const std::string& row) {
    // A file deleted between the steps below sends us round again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat existing {};
        if (::stat(file.c_str(), &existing) != 0 && errno == ENOENT) {
            const Publish published = publish_new_file(file, header + row);
            if (published == Publish::CREATED || published == Publish::FAILED) {
                return;
            }
            if (published == Publish::NO_LINKS) {
                // A file system without hard links: create the file in place. The creator
                // still writes header and row at once; only a writer appending in the instant
                // between creation and that write could come before the header.
                const int fd = open_retrying(file, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
                if (fd >= 0) {
                    if (append_row(fd, header + row)) {
                        ::fsync(fd);
                    }
                    ::close(fd);
                    return;
                }
                if (errno != EEXIST) {
                    return;
                }
            }
        }
        const int fd = open_retrying(file, O_WRONLY | O_APPEND);
        if (fd < 0) {
            if (errno == ENOENT) {
                continue;
            }
            return;
        }
        if (append_row(fd, row)) {
            ::fsync(fd);
        }
        ::close(fd);
        return;
    }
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
        append_text(log_file_path(), header_row(), format_row(fields));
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
