// Reads a family session log (CSV) as a stream of lines, one row per line, and names every data
// row it could not read, or that no game could have written, instead of dropping it silently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/logging/session_log_format.h"
#include "report/csv_lines.h"
#include "report/local_date_time.h"

namespace karubin::report {

// The columns every sibling game writes, in the order the logger writes them. A file without
// a header row is read in this order.
inline constexpr const auto& LOG_COLUMNS = family::SESSION_LOG_COLUMNS;

// How far the duration column may stray from end minus start: the two are read from the clock
// a moment apart and rounded to the second.
inline constexpr long long DURATION_TOLERANCE_SECONDS = 60;

enum class SessionStatus { Completed, Stopped };

struct SessionRecord {
    int row = 0;  // line number in the file, the first line being 1
    std::string game;
    SessionStatus status = SessionStatus::Stopped;
    LocalDateTime started_at;
    LocalDateTime ended_at;
    long long duration_seconds = 0;
    int correct_actions = 0;
    int wrong_actions = 0;
    std::uint64_t digest = 0;  // of the row's values: telling an exact copy of a row
};

// Why a data row was not read. The first problem found wins, in this order; the last three are
// rows that read well but that no game could have written.
enum class RowProblem {
    MissingFields,
    ExtraFields,
    EmptyGame,
    UnknownStatus,
    BadDate,
    BadNumber,
    StrayQuote,
    TooLong,
    EndsBeforeStart,
    DurationMismatch,
    StartsAfterNow,
};

struct SkippedRow {
    int row = 0;
    RowProblem problem = RowProblem::MissingFields;
};

// Problems with the file as a whole; rows are then not worth reading.
enum class LogProblem { None, Empty, HeaderOnly, MissingColumns };

struct LogOverview {
    LogProblem problem = LogProblem::None;
    std::vector<std::string> missing_columns;  // with MissingColumns
    bool has_header = false;
    int data_rows = 0;  // rows after the header, read or not
};

// Receives each data row as it is read, in file order.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void session(const SessionRecord& record) = 0;
    virtual void skipped(const SkippedRow& row) = 0;
};

// Reads a log fed in pieces of any size, holding one line at a time. Blank lines are not rows
// (they still count as lines). A UTF-8 byte-order mark is ignored. A first row holding the names
// "game" and "started_at" is the header; its columns may come in any order and unknown ones
// are ignored, but the columns the report reads must all be there. A first row that names a
// column otherwise (another case, a column renamed) is a header the report cannot read whole
// (MissingColumns), unless it reads as a row; a file without a header is read in the logger's
// order. A line is a row: the logger never writes a line break inside a field, so a stray quote
// spoils only its own line. Counts must be whole numbers of at least 0 (the score may be
// negative); the final row may lack its line end. Rows no game could write are named: a duration
// more than a minute away from end minus start (an hour's clock change aside; an end before the
// start so named), and a start after `now`. A clock set back while playing gives a row whose end
// comes before its start and whose duration is below 0: that row is read.
class SessionLogReader {
public:
    SessionLogReader(const LocalDateTime& now, RowSink& sink);

    void feed(std::string_view bytes);
    // Reads a last line without its line end; the overview is complete from then on.
    const LogOverview& finish();

private:
    void line(std::string_view text, bool too_long);
    bool is_header_row() const;
    void read_header();
    void data_row();
    const std::string& field(std::size_t column) const { return m_fields[m_index[column]]; }
    void skip(RowProblem problem) { m_sink.skipped({m_line, problem}); }

    LocalDateTime m_now;
    RowSink& m_sink;
    LogOverview m_overview;
    LineCutter m_cutter;
    bool m_seen_row = false;
    int m_line = 0;
    std::vector<std::string> m_fields;  // reused across rows; only the first m_count count
    std::size_t m_count = 0;
    RowProblem m_split_problem = RowProblem::StrayQuote;
    std::size_t m_expected_fields = 0;
    std::vector<std::size_t> m_index;
    SessionRecord m_record;  // reused: its game name keeps its buffer
};

// A whole log held in memory, with every session and every unreadable row (for small logs).
struct SessionLog : LogOverview {
    std::vector<SessionRecord> sessions;  // in file order, every game
    std::vector<SkippedRow> skipped;      // in file order
};

SessionLog read_session_log(std::string_view text, const LocalDateTime& now);

}  // namespace karubin::report
