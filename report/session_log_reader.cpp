// Session log reading on top of libcsv: libcsv splits records and fields (quotes, CR LF, a
// torn final row), this file checks each record against the log's columns.
#include "report/session_log_reader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <new>
#include <optional>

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

constexpr std::array<Column, 7> REQUIRED_COLUMNS = {
    GAME, STATUS, STARTED_AT, ENDED_AT, DURATION_SECONDS, CORRECT_ACTIONS, WRONG_ACTIONS};
constexpr std::array<Column, 3> OTHER_COUNT_COLUMNS = {LEVELS_CLEARED, HINTS_USED, RESTARTS};

constexpr std::size_t ABSENT = std::numeric_limits<std::size_t>::max();
// Far beyond any real session; keeps the sums of a damaged file from overflowing.
constexpr long long MAX_DURATION_SECONDS = 1'000'000'000;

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

class LogBuilder {
public:
    LogBuilder() { m_index.fill(ABSENT); }

    void add_field(const char* data, std::size_t length) {
        if (m_count == m_fields.size()) m_fields.emplace_back();
        m_fields[m_count++].assign(data, length);
    }

    void end_row() {
        ++m_row;
        if (m_row == 1) {
            read_first_row();
        } else if (log.problem == LogProblem::None) {
            ++log.data_rows;
            read_data_row();
        }
        m_count = 0;
    }

    void finish() {
        if (m_row == 0) {
            log.problem = LogProblem::Empty;
        } else if (log.problem == LogProblem::None && log.data_rows == 0) {
            log.problem = LogProblem::HeaderOnly;
        }
    }

    SessionLog log;

private:
    bool is_header() const {
        auto end = m_fields.begin() + static_cast<long>(m_count);
        return std::find(m_fields.begin(), end, LOG_COLUMNS[GAME]) != end &&
               std::find(m_fields.begin(), end, LOG_COLUMNS[STARTED_AT]) != end;
    }

    void read_first_row() {
        if (is_header()) {
            log.has_header = true;
            m_expected_fields = m_count;
            for (std::size_t field = 0; field < m_count; ++field) {
                for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
                    if (m_fields[field] == LOG_COLUMNS[column] && m_index[column] == ABSENT) {
                        m_index[column] = field;
                    }
                }
            }
            for (Column column : REQUIRED_COLUMNS) {
                if (m_index[column] == ABSENT)
                    log.missing_columns.emplace_back(LOG_COLUMNS[column]);
            }
            if (!log.missing_columns.empty()) log.problem = LogProblem::MissingColumns;
            return;
        }
        // No header: the logger's own column order, and this row is already data.
        m_expected_fields = COLUMN_COUNT;
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) m_index[column] = column;
        ++log.data_rows;
        read_data_row();
    }

    const std::string& field(Column column) const { return m_fields[m_index[column]]; }

    void skip(RowProblem problem) { log.skipped.push_back({m_row, problem}); }

    void read_data_row() {
        if (m_count < m_expected_fields) return skip(RowProblem::MissingFields);
        if (m_count > m_expected_fields) return skip(RowProblem::ExtraFields);
        if (field(GAME).empty()) return skip(RowProblem::EmptyGame);

        SessionRecord record;
        record.row = m_row;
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

        record.game = field(GAME);
        record.started_at = *started;
        record.ended_at = *ended;
        record.duration_seconds = *duration;
        record.correct_actions = *correct;
        record.wrong_actions = *wrong;
        log.sessions.push_back(std::move(record));
    }

    std::vector<std::string> m_fields;  // reused across rows; only the first m_count count
    std::size_t m_count = 0;
    int m_row = 0;
    std::size_t m_expected_fields = COLUMN_COUNT;
    std::array<std::size_t, COLUMN_COUNT> m_index{};
};

void on_field(void* data, std::size_t length, void* builder) {
    static_cast<LogBuilder*>(builder)->add_field(static_cast<const char*>(data), length);
}

void on_row_end(int /*terminator*/, void* builder) {
    static_cast<LogBuilder*>(builder)->end_row();
}

}  // namespace

SessionLog read_session_log(std::string_view text) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }

    // Default (lenient) mode: a stray quote inside a field is kept as text, so one damaged
    // row is reported as that row instead of ending the whole read.
    csv_parser parser;
    if (csv_init(&parser, 0) != 0) throw std::bad_alloc();
    LogBuilder builder;
    std::size_t parsed =
        csv_parse(&parser, text.data(), text.size(), on_field, on_row_end, &builder);
    int finished = csv_fini(&parser, on_field, on_row_end, &builder);
    csv_free(&parser);
    // Without strict mode libcsv fails only when it cannot grow its field buffer.
    if (parsed != text.size() || finished != 0) throw std::bad_alloc();
    builder.finish();
    return std::move(builder.log);
}

}  // namespace karubin::report
