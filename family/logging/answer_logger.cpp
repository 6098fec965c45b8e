// The answer log's writer: each answer becomes one row appended with a single write through the
// same file operations as the session log, so a torn row spoils only itself.
#include "family/logging/answer_logger.h"

#include <algorithm>
#include <vector>

#include "family/logging/answer_log_format.h"
#include "family/logging/csv_row.h"
#include "family/logging/log_file.h"

namespace family {

namespace {

std::string one_line(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

std::string format_answer_row(const std::string& game_key, const AnswerRecord& answer) {
    return format_row({
        one_line(game_key),
        one_line(answer.player),
        answer.session_started_at ? log_date_time(*answer.session_started_at) : std::string(),
        log_date_time(answer.answered_at),
        std::to_string(answer.level),
        std::to_string(answer.question),
        one_line(answer.kind),
        one_line(answer.item),
        std::to_string(answer.chosen),
        one_line(answer.chosen_kind),
        answer.correct ? "1" : "0",
        std::to_string(answer.response_ms),
    });
}

AnswerLogger::AnswerLogger(std::string game_key, std::filesystem::path log_dir)
    : game_key(std::move(game_key)),
      log_dir(log_dir.empty() ? std::filesystem::path("session_logs") : std::move(log_dir)) {}

std::optional<SessionLogFailure> AnswerLogger::append(const AnswerRecord& answer) const {
    try {
        // The folder may have gone since the session opened; the row is made room for.
        std::error_code ignored;
        std::filesystem::create_directories(log_dir, ignored);
        const std::filesystem::path file = log_file_path();
        if (const std::error_code error = log_file::append_row(
                file, std::string(ANSWER_LOG_HEADER), format_answer_row(game_key, answer))) {
            return classify_log_failure(file, error);
        }
        return std::nullopt;
    } catch (...) {
        try {
            return failure_of_current_exception(log_file_path());
        } catch (...) {
            return SessionLogFailure{};
        }
    }
}

std::filesystem::path AnswerLogger::log_file_path() const {
    return log_dir / answer_log_file_name(game_key);
}

}  // namespace family
