// Reads a family answer log (CSV, one row per answer) as a stream of lines, and names every data
// row it could not read, or that no game could have written, instead of dropping it silently.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/logging/answer_log_format.h"
#include "report/csv_lines.h"
#include "report/local_date_time.h"

namespace karubin::report {

// The columns every game writes, in the order it writes them (a file without a header row is
// read in this order), and the file's name beside the session log.
using family::ANSWER_LOG_COLUMNS;
using family::answer_log_file_name;

// Bounds no game comes near: the four answer buttons, and levels and questions numbered in a
// way the report can pack (a game has tens of levels of a few questions). A response time may
// be any whole number of milliseconds from 0 up that its column's type holds (long long).
inline constexpr int OPTION_COUNT = 4;
inline constexpr int MAX_LEVEL = 4095;
inline constexpr int MAX_QUESTION = 255;

struct AnswerRecord {
    int row = 0;  // line number in the file, the first line being 1
    std::string game;
    std::string player;
    LocalDateTime session_started_at;
    LocalDateTime answered_at;
    int level = 1;
    int question = 1;
    std::string kind;  // the question kind the game names
    std::string item;
    int chosen = 1;
    std::string chosen_kind;  // what the game says the chosen option is
    bool correct = false;
    long long response_ms = 0;
    // A digest of the row's values, telling an exact copy of a row from a different answer to
    // the same question.
    std::uint64_t digest = 0;
};

// Why a data row was not read. The first problem found wins, in this order; the last two are
// rows that read well but that no game could have written.
enum class AnswerProblem {
    MissingFields,
    ExtraFields,
    EmptyValue,
    BadDate,
    BadNumber,
    StrayQuote,
    TooLong,
    AnsweredAfterNow,
    CorrectMismatch,
};

struct SkippedAnswer {
    int row = 0;
    AnswerProblem problem = AnswerProblem::MissingFields;
};

// Problems with the file as a whole; rows are then not worth reading.
enum class AnswerLogProblem { None, Empty, HeaderOnly, MissingColumns };

struct AnswerLogOverview {
    AnswerLogProblem problem = AnswerLogProblem::None;
    std::vector<std::string> missing_columns;  // with MissingColumns
    bool has_header = false;
    long long data_rows = 0;  // rows after the header, read or not
};

class AnswerSink {
public:
    virtual ~AnswerSink() = default;
    virtual void answer(const AnswerRecord& record) = 0;
    virtual void skipped(const SkippedAnswer& row) = 0;
};

// Reads an answer log fed in pieces of any size, holding one line at a time, by the same rules
// as the session log's reader: a line is a row, blank lines are not rows, a byte-order mark is
// ignored, a first row naming "game" and "answered_at" is the header (any column order), and a
// first row naming a column otherwise is a header the report cannot read whole
// (MissingColumns) unless it reads as a row. Rows no game could write are named: an answer
// after `now`, and a `correct` flag that disagrees with the chosen option's kind
// (`correct_kind`, the kind a game gives its right answer).
class AnswerLogReader {
public:
    AnswerLogReader(const LocalDateTime& now, std::string correct_kind, AnswerSink& sink);

    void feed(std::string_view bytes);
    const AnswerLogOverview& finish();

private:
    void line(std::string_view text, bool too_long);
    bool is_header_row() const;
    void read_header();
    void data_row();
    const std::string& field(std::size_t column) const { return m_fields[m_index[column]]; }
    void skip(AnswerProblem problem) { m_sink.skipped({m_line, problem}); }

    LocalDateTime m_now;
    std::string m_correct_kind;
    AnswerSink& m_sink;
    AnswerLogOverview m_overview;
    LineCutter m_cutter;
    bool m_seen_row = false;
    int m_line = 0;
    std::vector<std::string> m_fields;
    std::size_t m_count = 0;
    std::size_t m_expected_fields = 0;
    std::vector<std::size_t> m_index;
    AnswerRecord m_record;
};

}  // namespace karubin::report
