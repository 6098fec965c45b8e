// Reading session logs: which lines become sessions, which are named as unreadable and why
// (a stray quote, a row no game could write), which files are refused as a whole, and that
// the pieces a log arrives in do not matter.
#include <gtest/gtest.h>

#include <optional>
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
const LocalDateTime NOW{{2025, 6, 1}, 12, 0, 0};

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
        {"blank lines are not rows but keep the line numbers",
         HEADER + "\r\n" + GOOD + "\r\n\r\n" + GOOD,
         LogProblem::None,
         {3, 6},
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
        {"a negative score is kept",
         HEADER + g + "stopped,2025-05-01T10:00:00,2025-05-01T10:00:05,5,ko,0,0,2,0,0,-20\r\n",
         LogProblem::None,
         {2},
         {}},
        {"a quoted field holds commas and doubled quotes",
         HEADER + "\"odd, \"\"game\"\"\"," + GOOD.substr(g.size()) + GOOD,
         LogProblem::None,
         {2, 3},
         {}},
        // The logger never writes a line break inside a field: a quote left open spoils its
        // own line, and the next line is read as a row of its own.
        {"a stray quote spoils only its own line",
         HEADER + GOOD + g +
             "completed,\"2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,0,87,13,"
             "0,0,87\r\n" +
             GOOD + "sorvel\"58,completed," + times + "1229,ko,0,87,13,0,0,87\r\n" +
             "\"sorvel\"_58,completed," + times + "1229,ko,0,87,13,0,0,87\r\n" + GOOD +
             "\"odd\r\nname\",completed," + times + "1229,ko,0,87,13,0,0,87\r\n" + GOOD,
         LogProblem::None,
         {2, 4, 7, 10},
         {{3, RowProblem::StrayQuote},
          {5, RowProblem::StrayQuote},
          {6, RowProblem::StrayQuote},
          {8, RowProblem::StrayQuote},
          {9, RowProblem::StrayQuote}}},
        {"a line too long for a row",
         HEADER + std::string(MAX_LINE_BYTES + 1, 'x') + "\r\n" + GOOD,
         LogProblem::None,
         {3},
         {{2, RowProblem::TooLong}}},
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
        // A first row naming the columns in another way is a header, never read as a row.
        {"header in capitals",
         "Game,Status,Started_At,Ended_At,Duration_Seconds,Language,Levels_Cleared,"
         "Correct_Actions,Wrong_Actions,Hints_Used,Restarts,Score\r\n" +
             GOOD,
         LogProblem::MissingColumns,
         {},
         {}},
        {"header with a column renamed",
         "game,status,start,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
         "wrong_actions,hints_used,restarts,score\r\n" +
             GOOD,
         LogProblem::MissingColumns,
         {},
         {}},
        {"no header and a torn first row: the logger's order still",
         GOOD.substr(0, 40) + "\r\n" + GOOD,
         LogProblem::None,
         {2},
         {{1, RowProblem::MissingFields}}},
    };
}

TEST(SessionLogReader, ReadsRowsAndNamesTheUnreadableOnes) {
    for (const ReaderCase& c : reader_cases()) {
        SCOPED_TRACE(c.name);
        SessionLog log = read_session_log(c.csv, NOW);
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
                                          "2025-05-02T09:01:00,55,ko,0,3,4,0,0,3\r\n",
                                      NOW);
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
    SessionLog log =
        read_session_log("game,status,started_at,ended_at,correct_actions\r\n" + GOOD, NOW);
    EXPECT_EQ(log.problem, LogProblem::MissingColumns);
    EXPECT_EQ(log.missing_columns, (std::vector<std::string>{"duration_seconds", "wrong_actions"}));
}

// Rows that read well but that no game could have written: the logger takes the start, the
// end and the duration from one clock, so they agree (but for a change of summer time); a clock
// set back or put forward while playing moves all three alike, and answers may come as fast as
// the player presses.
TEST(SessionLogReader, NamesRowsNoGameCouldWrite) {
    struct Case {
        const char* name;
        std::string started, ended;
        long long duration;
        long long correct, wrong;
        std::optional<RowProblem> problem;  // nothing: read as a session
    };
    const std::vector<Case> cases = {
        {"an ordinary row", "2025-05-01T10:00:00", "2025-05-01T10:20:30", 1230, 87, 13, {}},
        {"duration a minute off", "2025-05-01T10:00:00", "2025-05-01T10:20:30", 1290, 87, 13, {}},
        {"duration a minute and a second off", "2025-05-01T10:00:00", "2025-05-01T10:20:30", 1291,
         87, 13, RowProblem::DurationMismatch},
        {"277,777 hours in a 20-minute session", "2025-05-01T10:00:00", "2025-05-01T10:20:30",
         999999999, 87, 13, RowProblem::DurationMismatch},
        {"the clock set back while playing",
         "2025-05-01T10:00:00",
         "2025-05-01T09:59:58",
         -2,
         0,
         2,
         {}},
        {"end before start", "2025-05-01T10:00:00", "2025-05-01T09:59:58", 2, 0, 2,
         RowProblem::EndsBeforeStart},
        {"the clock put forward 40 years while playing (a clock that started at 1985)",
         "1985-01-01T00:00:00",
         "2025-01-01T00:00:10",
         1262304010,
         3,
         2,
         {}},
        {"clocks put forward an hour", "2024-03-31T01:50:00", "2024-03-31T03:00:00", 600, 9, 1, {}},
        {"clocks put back an hour", "2024-10-27T02:55:00", "2024-10-27T02:05:00", 600, 9, 1, {}},
        {"starts the second the report is made",
         "2025-06-01T12:00:00",
         "2025-06-01T12:00:00",
         0,
         0,
         0,
         {}},
        {"starts a second after", "2025-06-01T12:00:01", "2025-06-01T12:00:01", 0, 0, 0,
         RowProblem::StartsAfterNow},
        {"in 2036", "2036-01-07T10:00:00", "2036-01-07T10:10:00", 600, 5, 5,
         RowProblem::StartsAfterNow},
        {"one answer a second", "2025-05-01T10:00:00", "2025-05-01T10:00:10", 10, 6, 5, {}},
        // "다음" pressed as soon as each answer's message shows.
        {"more than one answer a second",
         "2025-05-01T10:00:00",
         "2025-05-01T10:00:10",
         10,
         6,
         6,
         {}},
        {"a level in no time at all", "2025-05-01T10:00:00", "2025-05-01T10:00:00", 0, 5, 0, {}},
        {"the largest counts a field holds",
         "2025-05-01T10:00:00",
         "2025-05-01T10:20:30",
         1230,
         2147483647,
         2147483647,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = HEADER + "sorvel_58_proverb_meaning,stopped," + c.started + "," +
                                c.ended + "," + std::to_string(c.duration) + ",ko,0," +
                                std::to_string(c.correct) + "," + std::to_string(c.wrong) +
                                ",0,0,0\r\n";
        SessionLog log = read_session_log(csv, NOW);
        ASSERT_EQ(log.problem, LogProblem::None);
        EXPECT_EQ(log.sessions.size(), c.problem ? 0u : 1u);
        ASSERT_EQ(log.skipped.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_EQ(log.skipped[0].problem, *c.problem);
        }
    }
}

// Files arrive in pieces of any size: a line cut between pieces, even inside a CR LF or a
// byte-order mark, reads as if it came whole.
TEST(SessionLogReader, ReadsTheSameWhateverPiecesTheLogArrivesIn) {
    class Recorder : public RowSink {
    public:
        void session(const SessionRecord& record) override {
            rows.push_back(std::to_string(record.row) + " " + record.game + " " +
                           std::to_string(record.duration_seconds));
        }
        void skipped(const SkippedRow& row) override {
            rows.push_back(std::to_string(row.row) + " skipped " +
                           std::to_string(static_cast<int>(row.problem)));
        }
        std::vector<std::string> rows;
    };
    const std::string log = "\xEF\xBB\xBF" + HEADER + GOOD + "\r\n" + GOOD.substr(0, 40) + "\r\n" +
                            std::string(MAX_LINE_BYTES + 3, ',') + "\n" + GOOD + "\"x\r\ny\"\n" +
                            GOOD.substr(0, GOOD.size() - 2);
    Recorder whole;
    SessionLogReader whole_reader(NOW, whole);
    whole_reader.feed(log);
    const LogOverview overview = whole_reader.finish();
    EXPECT_TRUE(overview.has_header);
    EXPECT_EQ(overview.data_rows, 7);
    ASSERT_EQ(whole.rows.size(), 7u);
    for (std::size_t piece : {1u, 2u, 3u, 7u, 4096u, 65537u}) {
        SCOPED_TRACE(piece);
        Recorder pieces;
        SessionLogReader reader(NOW, pieces);
        for (std::size_t at = 0; at < log.size(); at += piece) {
            reader.feed(std::string_view(log).substr(at, piece));
        }
        EXPECT_EQ(reader.finish().data_rows, overview.data_rows);
        EXPECT_EQ(pieces.rows, whole.rows);
    }
}

}  // namespace
}  // namespace karubin::report
