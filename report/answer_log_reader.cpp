// Answer log reading: lines cut as the bytes arrive, split into fields, checked against the
// columns and against what a game can write.
#include "report/answer_log_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>
#include <optional>
#include <stdexcept>

namespace karubin::report {

namespace {

constexpr std::size_t COLUMN_COUNT = ANSWER_LOG_COLUMNS.size();

enum Column : std::size_t {
    GAME,
    PLAYER,
    SESSION_STARTED_AT,
    ANSWERED_AT,
    LEVEL,
    QUESTION,
    KIND,
    ITEM,
    CHOSEN,
    CHOSEN_KIND,
    CORRECT,
    RESPONSE_MS,
};

// The player column may be missing from a header: it is empty until players are told apart.
constexpr Column REQUIRED_COLUMNS[] = {
    GAME,   SESSION_STARTED_AT, ANSWERED_AT, LEVEL,      QUESTION, KIND, ITEM,
    CHOSEN, CHOSEN_KIND,        CORRECT,     RESPONSE_MS};

constexpr std::size_t ABSENT = std::numeric_limits<std::size_t>::max();

std::optional<long long> parse_number(const std::string& text, long long low, long long high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

AnswerLogReader::AnswerLogReader(const LocalDateTime& now, std::string correct_kind,
                                 AnswerSink& sink)
    : m_now(now),
      m_correct_kind(std::move(correct_kind)),
      m_sink(sink),
      m_index(COLUMN_COUNT, ABSENT) {}

void AnswerLogReader::feed(std::string_view bytes) {
    m_cutter.feed(bytes, [this](std::string_view text, bool too_long) { line(text, too_long); });
}

const AnswerLogOverview& AnswerLogReader::finish() {
    m_cutter.finish([this](std::string_view text, bool too_long) { line(text, too_long); });
    if (!m_seen_row) {
        m_overview.problem = AnswerLogProblem::Empty;
    } else if (m_overview.problem == AnswerLogProblem::None && m_overview.data_rows == 0) {
        m_overview.problem = AnswerLogProblem::HeaderOnly;
    }
    return m_overview;
}

void AnswerLogReader::line(std::string_view text, bool too_long) {
    if (m_line == INT_MAX) throw std::length_error("more lines than a log can hold");
    ++m_line;
    text = trim_line(text, m_line == 1);
    if (text.empty() && !too_long) return;  // a blank line is not a row

    const bool split = !too_long && split_csv_line(text, m_fields, m_count);
    if (!m_seen_row) {
        m_seen_row = true;
        if (split && is_header_row()) {
            read_header();
            return;
        }
        // No header: the logger's own column order, and this row is already data.
        m_expected_fields = COLUMN_COUNT;
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) m_index[column] = column;
    } else if (m_overview.problem != AnswerLogProblem::None) {
        return;
    }
    ++m_overview.data_rows;
    if (too_long) return skip(AnswerProblem::TooLong);
    if (!split) return skip(AnswerProblem::StrayQuote);
    data_row();
}

// The header names "game" and "answered_at". A first row that names any column in some other
// way (another case, a column renamed) is a header too, unless it reads as a row in the logger's
// order: its columns are not known, and its rows are never read in a guessed order. Two names
// are asked for, as one value of a row may be a column's name ("correct").
bool AnswerLogReader::is_header_row() const {
    auto end = m_fields.begin() + static_cast<long>(m_count);
    if (std::find(m_fields.begin(), end, ANSWER_LOG_COLUMNS[GAME]) != end &&
        std::find(m_fields.begin(), end, ANSWER_LOG_COLUMNS[ANSWERED_AT]) != end) {
        return true;
    }
    if (m_count == COLUMN_COUNT && parse_local_date_time(m_fields[SESSION_STARTED_AT]) &&
        parse_local_date_time(m_fields[ANSWERED_AT])) {
        return false;
    }
    return loosely_named_columns(m_fields, m_count, ANSWER_LOG_COLUMNS) >= 2;
}

void AnswerLogReader::read_header() {
    m_overview.has_header = true;
    m_expected_fields = m_count;
    for (std::size_t field = 0; field < m_count; ++field) {
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
            if (m_fields[field] == ANSWER_LOG_COLUMNS[column] && m_index[column] == ABSENT) {
                m_index[column] = field;
            }
        }
    }
    for (Column column : REQUIRED_COLUMNS) {
        if (m_index[column] == ABSENT) {
            m_overview.missing_columns.emplace_back(ANSWER_LOG_COLUMNS[column]);
        }
    }
    if (!m_overview.missing_columns.empty()) m_overview.problem = AnswerLogProblem::MissingColumns;
}

void AnswerLogReader::data_row() {
    if (m_count < m_expected_fields) return skip(AnswerProblem::MissingFields);
    if (m_count > m_expected_fields) return skip(AnswerProblem::ExtraFields);
    if (field(GAME).empty() || field(KIND).empty() || field(ITEM).empty() ||
        field(CHOSEN_KIND).empty()) {
        return skip(AnswerProblem::EmptyValue);
    }
    auto started = parse_local_date_time(field(SESSION_STARTED_AT));
    auto answered = parse_local_date_time(field(ANSWERED_AT));
    if (!started || !answered) return skip(AnswerProblem::BadDate);
    auto level = parse_number(field(LEVEL), 1, MAX_LEVEL);
    auto question = parse_number(field(QUESTION), 1, MAX_QUESTION);
    auto chosen = parse_number(field(CHOSEN), 1, OPTION_COUNT);
    auto correct = parse_number(field(CORRECT), 0, 1);
    // However long an answer took: a pause of a weekend is a pause.
    auto response = parse_number(field(RESPONSE_MS), 0, std::numeric_limits<long long>::max());
    if (!level || !question || !chosen || !correct || !response) {
        return skip(AnswerProblem::BadNumber);
    }
    // An answer before its session's start is the clock set back while playing, and is read.
    if (*answered > m_now) return skip(AnswerProblem::AnsweredAfterNow);
    if ((*correct == 1) != (field(CHOSEN_KIND) == m_correct_kind)) {
        return skip(AnswerProblem::CorrectMismatch);
    }

    AnswerRecord& record = m_record;
    record.row = m_line;
    record.game = field(GAME);
    record.player = m_index[PLAYER] == ABSENT ? std::string() : field(PLAYER);
    record.session_started_at = *started;
    record.answered_at = *answered;
    record.level = static_cast<int>(*level);
    record.question = static_cast<int>(*question);
    record.kind = field(KIND);
    record.item = field(ITEM);
    record.chosen = static_cast<int>(*chosen);
    record.chosen_kind = field(CHOSEN_KIND);
    record.correct = *correct == 1;
    record.response_ms = *response;
    // The digest of the values in the logger's column order, so that a copy whose header put
    // the columns in another order is still a copy.
    RowDigest digest;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        digest.add(m_index[column] == ABSENT ? std::string_view()
                                             : std::string_view(field(column)));
    }
    record.digest = digest.value();
    m_sink.answer(record);
}

}  // namespace karubin::report
