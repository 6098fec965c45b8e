// Reads a family session log (CSV) into sessions, and names every data row it could not read
// instead of dropping it silently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/logging/session_log_format.h"
#include "report/local_date_time.h"

namespace karubin::report {

// The columns every sibling game writes, in the order the logger writes them. A file without
// a header row (the logger adds none to a file that already existed empty) is read in this
// order.
inline constexpr const auto& LOG_COLUMNS = family::SESSION_LOG_COLUMNS;

enum class SessionStatus { Completed, Stopped };

struct SessionRecord {
    int row = 0;  // record number in the file, the header being row 1
    std::string game;
    SessionStatus status = SessionStatus::Stopped;
    LocalDateTime started_at;
    LocalDateTime ended_at;
    long long duration_seconds = 0;  // may be negative when the clock was set back
    int correct_actions = 0;
    int wrong_actions = 0;
};

// Why a data row was not read. The first problem found wins, in this order.
enum class RowProblem { MissingFields, ExtraFields, EmptyGame, UnknownStatus, BadDate, BadNumber };

struct SkippedRow {
    int row = 0;
    RowProblem problem = RowProblem::MissingFields;
};

// Problems with the file as a whole; rows are then not worth reading.
enum class LogProblem { None, Empty, HeaderOnly, MissingColumns };

struct SessionLog {
    LogProblem problem = LogProblem::None;
    std::vector<std::string> missing_columns;  // with MissingColumns
    bool has_header = false;
    int data_rows = 0;                    // rows after the header, read or not
    std::vector<SessionRecord> sessions;  // in file order, every game
    std::vector<SkippedRow> skipped;      // in file order
};

// Blank lines are not rows. A UTF-8 byte-order mark is ignored. A first row holding the names
// "game" and "started_at" is the header; its columns may come in any order and unknown ones
// are ignored, but the columns the report reads must all be there. Counts must be whole
// numbers of at least 0 (the score may be negative); the final row may lack its line end.
SessionLog read_session_log(std::string_view text);

}  // namespace karubin::report
