// Session log reading: lines are cut at their line feed as the bytes arrive, each line is split
// into its CSV fields (RFC 4180 quoting within the line) and checked against the log's columns.
#include "report/session_log_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace karubin::report {

namespace {

constexpr std::size_t COLUMN_COUNT = std::size(LOG_COLUMNS);

enum Column : std::size_t {
    GAME,
    STATUS,
    STARTED_AT,
    ENDED_AT,
    DURATION_SECONDS,
    LANGUAGE,
    LEVELS_CLEARED,
    CORRECT_ACTIONS,
    WRONG_ACTIONS,
    HINTS_USED,
    RESTARTS,
    SCORE,
};

constexpr Column REQUIRED_COLUMNS[] = {
    GAME, STATUS, STARTED_AT, ENDED_AT, DURATION_SECONDS, CORRECT_ACTIONS, WRONG_ACTIONS};
constexpr Column OTHER_COUNT_COLUMNS[] = {LEVELS_CLEARED, HINTS_USED, RESTARTS};

constexpr std::size_t ABSENT = std::numeric_limits<std::size_t>::max();
// Beyond the span of any two dates a row can hold (years 0000 to 9999), so that every duration
// that agrees with its row is read; and small enough that comparing it cannot overflow.
constexpr long long MAX_DURATION_SECONDS = 1'000'000'000'000;
// A clock change (summer time) moves the local end time by an hour against the duration.
constexpr long long CLOCK_CHANGE_SECONDS = 3600;

template <typename Int>
std::optional<Int> parse_integer(const std::string& text) {
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> parse_count(const std::string& text) {
    auto value = parse_integer<int>(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

long long seconds_of(const LocalDateTime& time) {
    return static_cast<long long>(days_since_epoch(time.date)) * 86400 + time.hour * 3600LL +
           time.minute * 60LL + time.second;
}

bool near(long long a, long long b) {
    return std::llabs(a - b) <= DURATION_TOLERANCE_SECONDS;
}

}  // namespace

SessionLogReader::SessionLogReader(const LocalDateTime& now, RowSink& sink)
    : m_now(now), m_sink(sink), m_index(COLUMN_COUNT, ABSENT) {}

void SessionLogReader::feed(std::string_view bytes) {
    m_cutter.feed(bytes, [this](std::string_view text, bool too_long) { line(text, too_long); });
}

const LogOverview& SessionLogReader::finish() {
    m_cutter.finish([this](std::string_view text, bool too_long) { line(text, too_long); });
    if (!m_seen_row) {
        m_overview.problem = LogProblem::Empty;
    } else if (m_overview.problem == LogProblem::None && m_overview.data_rows == 0) {
        m_overview.problem = LogProblem::HeaderOnly;
    }
    return m_overview;
}

void SessionLogReader::line(std::string_view text, bool too_long) {
    if (m_line == INT_MAX) throw std::length_error("more lines than a log can hold");
    ++m_line;
    text = trim_line(text, m_line == 1);
    if (text.empty() && !too_long) return;  // a blank line is not a row

    bool split = false;
    if (too_long) {
        m_split_problem = RowProblem::TooLong;
    } else {
        m_split_problem = RowProblem::StrayQuote;
        split = split_csv_line(text, m_fields, m_count);
    }
    if (!m_seen_row) {
        m_seen_row = true;
        if (split && is_header_row()) {
            read_header();
            return;
        }
        // No header: the logger's own column order, and this row is already data.
        m_expected_fields = COLUMN_COUNT;
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) m_index[column] = column;
    } else if (m_overview.problem != LogProblem::None) {
        return;
    }
    ++m_overview.data_rows;
    if (!split) return skip(m_split_problem);
    data_row();
}

// The header names "game" and "started_at". A first row that names any column in some other
// way (another case, a column renamed) is a header too, unless it reads as a row in the logger's
// order: its columns are not known, and its rows are never read in a guessed order. Two names
// are asked for, as one value of a row may be a column's name ("correct").
bool SessionLogReader::is_header_row() const {
    auto end = m_fields.begin() + static_cast<long>(m_count);
    if (std::find(m_fields.begin(), end, LOG_COLUMNS[GAME]) != end &&
        std::find(m_fields.begin(), end, LOG_COLUMNS[STARTED_AT]) != end) {
        return true;
    }
    if (m_count == COLUMN_COUNT && parse_local_date_time(m_fields[STARTED_AT]) &&
        parse_local_date_time(m_fields[ENDED_AT])) {
        return false;
    }
    return loosely_named_columns(m_fields, m_count, LOG_COLUMNS) >= 2;
}

void SessionLogReader::read_header() {
    m_overview.has_header = true;
    m_expected_fields = m_count;
    for (std::size_t field = 0; field < m_count; ++field) {
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
            if (m_fields[field] == LOG_COLUMNS[column] && m_index[column] == ABSENT) {
                m_index[column] = field;
            }
        }
    }
    for (Column column : REQUIRED_COLUMNS) {
        if (m_index[column] == ABSENT) m_overview.missing_columns.emplace_back(LOG_COLUMNS[column]);
    }
    if (!m_overview.missing_columns.empty()) m_overview.problem = LogProblem::MissingColumns;
}

void SessionLogReader::data_row() {
    if (m_count < m_expected_fields) return skip(RowProblem::MissingFields);
    if (m_count > m_expected_fields) return skip(RowProblem::ExtraFields);
    if (field(GAME).empty()) return skip(RowProblem::EmptyGame);

    SessionRecord& record = m_record;
    record.row = m_line;
    const std::string& status = field(STATUS);
    if (status == "completed") {
        record.status = SessionStatus::Completed;
    } else if (status == "stopped") {
        record.status = SessionStatus::Stopped;
    } else {
        return skip(RowProblem::UnknownStatus);
    }

    auto started = parse_local_date_time(field(STARTED_AT));
    auto ended = parse_local_date_time(field(ENDED_AT));
    if (!started || !ended) return skip(RowProblem::BadDate);

    auto duration = parse_integer<long long>(field(DURATION_SECONDS));
    if (duration && (*duration > MAX_DURATION_SECONDS || *duration < -MAX_DURATION_SECONDS)) {
        duration.reset();
    }
    auto correct = parse_count(field(CORRECT_ACTIONS));
    auto wrong = parse_count(field(WRONG_ACTIONS));
    if (!duration || !correct || !wrong) return skip(RowProblem::BadNumber);
    // Columns the report does not show must still hold numbers: a torn or edited row
    // often shows there first.
    for (Column column : OTHER_COUNT_COLUMNS) {
        if (m_index[column] != ABSENT && !parse_count(field(column))) {
            return skip(RowProblem::BadNumber);
        }
    }
    if (m_index[SCORE] != ABSENT && !parse_integer<long long>(field(SCORE))) {
        return skip(RowProblem::BadNumber);
    }

    // Rows that read well but that no game could have written: the logger takes the start, the
    // end and the duration from one clock, so the duration is end minus start and has its sign.
    // A clock set back while playing moves the end before the start and the duration below 0
    // alike; answers come as fast as the player presses.
    const long long wall = seconds_of(*ended) - seconds_of(*started);
    const bool clock_change = near(*duration, wall + CLOCK_CHANGE_SECONDS) ||
                              near(*duration, wall - CLOCK_CHANGE_SECONDS);
    if (wall < 0 && !clock_change && (*duration > 0 || !near(*duration, wall))) {
        return skip(RowProblem::EndsBeforeStart);
    }
    if (!near(*duration, wall) && !clock_change) return skip(RowProblem::DurationMismatch);
    if (*started > m_now) return skip(RowProblem::StartsAfterNow);

    record.game = field(GAME);
    record.started_at = *started;
    record.ended_at = *ended;
    record.duration_seconds = *duration;
    record.correct_actions = *correct;
    record.wrong_actions = *wrong;
    record.digest = row_digest(m_fields, m_count);
    m_sink.session(record);
}

namespace {

class CollectingSink : public RowSink {
public:
    explicit CollectingSink(SessionLog& log) : m_log(log) {}
    void session(const SessionRecord& record) override { m_log.sessions.push_back(record); }
    void skipped(const SkippedRow& row) override { m_log.skipped.push_back(row); }

private:
    SessionLog& m_log;
};

}  // namespace

SessionLog read_session_log(std::string_view text, const LocalDateTime& now) {
    SessionLog log;
    CollectingSink sink(log);
    SessionLogReader reader(now, sink);
    reader.feed(text);
    static_cast<LogOverview&>(log) = reader.finish();
    return log;
}

}  // namespace karubin::report
