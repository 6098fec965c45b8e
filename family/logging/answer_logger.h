// The family's CSV answer log: one row per answer given, appended beside the session log in a
// file of its own, with the session log's write discipline and failure reporting.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "family/logging/session_logger.h"

namespace family {

// One answer as the log records it.
struct AnswerRecord {
    std::string player;  // the player's id when players are in use, else empty
    // The started_at of the session the answer belongs to; none writes an empty field.
    std::optional<SessionLogger::Clock::time_point> session_started_at;
    SessionLogger::Clock::time_point answered_at;
    int level = 1;  // 1-based, as the player sees it
    int question = 1;
    std::string kind;  // the question's kind, in the game's words
    std::string item;  // what the question is about (for a proverb game, the proverb)
    int chosen = 1;    // the chosen option's position, 1-based in the order shown
    std::string chosen_kind;
    bool correct = false;
    long long response_ms = 0;
};

// The record's row: the fields in the log's column order, ended by CR LF. A line break inside
// a text becomes a space, so that every row stays one line for readers that go line by line.
std::string format_answer_row(const std::string& game_key, const AnswerRecord& answer);

class AnswerLogger {
public:
    // Rows appended to the log file in `log_dir`. An empty log_dir means "session_logs" in the
    // working folder, as for the session log.
    explicit AnswerLogger(std::string game_key, std::filesystem::path log_dir = {});
    // Rows handed to `sink`; `log_name` is what a failure names.
    AnswerLogger(std::string game_key, LogRowSink sink, std::filesystem::path log_name);

    // Appends the answer's row, the header first into a new or empty log. Never throws; a row
    // that cannot be written is dropped whole and the reason given back.
    std::optional<SessionLogFailure> append(const AnswerRecord& answer) const;

    // The log file, or the name the sink's log goes by.
    const std::filesystem::path& log_file_path() const { return m_log_name; }

    std::string game_key;
    std::filesystem::path log_dir;

private:
    std::filesystem::path m_log_name;
    LogRowSink m_sink;
};

}  // namespace family
