// Reading session logs: which rows become sessions, which are named as unreadable and why,
// and which files are refused as a whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/session_log_reader.h"
#include "tests/support/log_rows.h"

namespace karubin::report {
namespace {

using test_support::HEADER;
const std::string GOOD =
    "sorvel_58_proverb_meaning,completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,"
    "0,0,87\r\n";

struct ReaderCase {
    const char* name;
    std::string csv;
    LogProblem problem;
    std::vector<int> session_rows;
    std::vector<std::pair<int, RowProblem>> skipped;
};

std::string join(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row;
    return text;
}

std::vector<ReaderCase> reader_cases() {
    const std::string g = "sorvel_58_proverb_meaning,";
    const std::string times = "2025-05-01T10:00:00,2025-05-01T10:20:30,";
    // Rows 3 to 13 of the "each kind of bad row" case, one fault each.
    const std::vector<std::string> bad_rows = {
        g + "completed," + times + "1229,ko,0,87,13,0,0,87,extra\r\n",
        g + "completed,2025-05-01T10:00:00\r\n",
        ",completed," + times + "1229,ko,0,87,13,0,0,87\r\n",
        g + "paused," + times + "1229,ko,0,87,13,0,0,87\r\n",
        g + "completed,2025/05/01 10:00,2025-05-01T10:20:30,1229,ko,0,87,13,0,0,87\r\n",
        g + "completed," + times + "1229,ko,0,many,13,0,0,87\r\n",
        g + "completed," + times + "1229,ko,0,87,-1,0,0,87\r\n",
        g + "completed," + times + "12.5,ko,0,87,13,0,0,87\r\n",
        g + "completed," + times + "1229,ko,x,87,13,0,0,87\r\n",
        g + "completed," + times + "9223372036854775807,ko,0,87,13,0,0,87\r\n",
        g + "completed," + times + "1229,ko,0,99999999999,13,0,0,87\r\n",
    };
    return {
        {"good", HEADER + GOOD + GOOD, LogProblem::None, {2, 3}, {}},
        {"empty", "", LogProblem::Empty, {}, {}},
        {"blank lines only", "\r\n\r\n", LogProblem::Empty, {}, {}},
        {"header only", HEADER, LogProblem::HeaderOnly, {}, {}},
        {"header only after a byte-order mark",
         "\xEF\xBB\xBF" + HEADER,
         LogProblem::HeaderOnly,
         {},
         {}},
        {"torn last row",
         HEADER + GOOD + g + "completed,2025-05-01T10:00:00,2025-05-0",
         LogProblem::None,
         {2},
         {{3, RowProblem::MissingFields}}},
        {"torn inside the last field",
         HEADER + GOOD + g +
             "completed,2025-05-01T10:00:00,"
             "2025-05-01T10:20:30,1229,ko,0,87,13,0,0,",
         LogProblem::None,
         {2},
         {{3, RowProblem::BadNumber}}},
        {"last row without its line end",
         HEADER + GOOD.substr(0, GOOD.size() - 2),
         LogProblem::None,
         {2},
         {}},
        {"blank lines between rows are not rows",
         HEADER + "\r\n" + GOOD + "\r\n\r\n" + GOOD,
         LogProblem::None,
         {2, 3},
         {}},
        {"each kind of bad row",
         HEADER + GOOD + join(bad_rows) + GOOD,
         LogProblem::None,
         {2, 14},
         {{3, RowProblem::ExtraFields},
          {4, RowProblem::MissingFields},
          {5, RowProblem::EmptyGame},
          {6, RowProblem::UnknownStatus},
          {7, RowProblem::BadDate},
          {8, RowProblem::BadNumber},
          {9, RowProblem::BadNumber},
          {10, RowProblem::BadNumber},
          {11, RowProblem::BadNumber},
          {12, RowProblem::BadNumber},
          {13, RowProblem::BadNumber}}},
        {"negative duration and score are kept (clock set back)",
         HEADER + g + "stopped,2025-05-01T10:00:00,2025-05-01T09:59:58,-1,ko,0,0,2,0,0,-20\r\n",
         LogProblem::None,
         {2},
         {}},
        {"a quoted field holding a comma and a line break is one field of one row",
         HEADER +
             "\"odd, game\r\nname\",completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,"
             "0,87,13,0,0,87\r\n" +
             GOOD,
         LogProblem::None,
         {2, 3},
         {}},
        {"no header: the logger's column order, first line is data",
         GOOD + GOOD,
         LogProblem::None,
         {1, 2},
         {}},
        {"header in another order with an unknown column",
         "status,game,note,started_at,ended_at,duration_seconds,correct_actions,wrong_actions\r\n"
         "completed,sorvel_58_proverb_meaning,hi,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,87,"
         "13\r\n",
         LogProblem::None,
         {2},
         {}},
        {"header lacking columns the report reads",
         "game,status,started_at\r\n" + GOOD,
         LogProblem::MissingColumns,
         {},
         {}},
    };
}

TEST(SessionLogReader, ReadsRowsAndNamesTheUnreadableOnes) {
    for (const ReaderCase& c : reader_cases()) {
        SCOPED_TRACE(c.name);
        SessionLog log = read_session_log(c.csv);
        EXPECT_EQ(log.problem, c.problem);
        std::vector<int> rows;
        for (const SessionRecord& session : log.sessions) rows.push_back(session.row);
        EXPECT_EQ(rows, c.session_rows);
        std::vector<std::pair<int, RowProblem>> skipped;
        for (const SkippedRow& row : log.skipped) skipped.emplace_back(row.row, row.problem);
        EXPECT_EQ(skipped, c.skipped);
        if (c.problem == LogProblem::None) {
            // Every data row is either a session or named: nothing is dropped silently.
            EXPECT_EQ(log.data_rows, static_cast<int>(log.sessions.size() + log.skipped.size()));
        }
    }
}

TEST(SessionLogReader, KeepsTheFieldsOfARow) {
    SessionLog log = read_session_log(HEADER + GOOD +
                                      "sorvel_12_word_recall,stopped,2025-05-02T09:00:05,"
                                      "2025-05-02T09:01:00,55,ko,0,3,4,0,0,3\r\n");
    ASSERT_EQ(log.sessions.size(), 2u);
    const SessionRecord& first = log.sessions[0];
    EXPECT_EQ(first.game, "sorvel_58_proverb_meaning");
    EXPECT_EQ(first.status, SessionStatus::Completed);
    EXPECT_EQ(first.started_at, (LocalDateTime{{2025, 5, 1}, 10, 0, 0}));
    EXPECT_EQ(first.ended_at, (LocalDateTime{{2025, 5, 1}, 10, 20, 30}));
    EXPECT_EQ(first.duration_seconds, 1229);
    EXPECT_EQ(first.correct_actions, 87);
    EXPECT_EQ(first.wrong_actions, 13);
    const SessionRecord& second = log.sessions[1];
    EXPECT_EQ(second.game, "sorvel_12_word_recall");
    EXPECT_EQ(second.status, SessionStatus::Stopped);
    EXPECT_EQ(second.started_at.second, 5);
    EXPECT_EQ(second.correct_actions + second.wrong_actions, 7);
    EXPECT_TRUE(log.has_header);
}

TEST(SessionLogReader, NamesTheMissingColumns) {
    SessionLog log = read_session_log("game,status,started_at,ended_at,correct_actions\r\n" + GOOD);
    EXPECT_EQ(log.problem, LogProblem::MissingColumns);
    EXPECT_EQ(log.missing_columns, (std::vector<std::string>{"duration_seconds", "wrong_actions"}));
}

}  // namespace
}  // namespace karubin::report
