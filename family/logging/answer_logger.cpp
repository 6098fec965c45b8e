// The answer log's writer: each answer becomes one row appended with a single write through the
// same file operations as the session log, so a torn row spoils only itself.
#include "family/logging/answer_logger.h"

#include <algorithm>
#include <vector>

#include "family/logging/answer_log_format.h"
#include "family/logging/csv_row.h"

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
      log_dir(log_dir.empty() ? std::filesystem::path("session_logs") : std::move(log_dir)),
      m_log_name(this->log_dir / answer_log_file_name(this->game_key)),
      m_sink([file = m_log_name](const std::string& header, const std::string& row) {
          return append_log_row(file, header, row);
      }) {}

AnswerLogger::AnswerLogger(std::string game_key, LogRowSink sink, std::filesystem::path log_name)
    : game_key(std::move(game_key)),
      log_dir(log_name.parent_path()),
      m_log_name(std::move(log_name)),
      m_sink(std::move(sink)) {}

std::optional<SessionLogFailure> AnswerLogger::append(const AnswerRecord& answer) const {
    try {
        return m_sink(std::string(ANSWER_LOG_HEADER), format_answer_row(game_key, answer));
    } catch (...) {
        try {
            return failure_of_current_exception(m_log_name);
        } catch (...) {
            return SessionLogFailure{};
        }
    }
}

}  // namespace family
