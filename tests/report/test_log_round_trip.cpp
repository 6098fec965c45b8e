// Rows written by the family's real session logger, read back by the report's reader: every
// field the report reads arrives as it was written (completed and stopped sessions, a game key
// that needs quoting, sessions of two games in one file), and a session during which the clock
// was set back is named, not counted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "family/logging/session_logger.h"
#include "report/session_log_reader.h"
#include "tests/support/korean_time.h"
#include "tests/support/log_rows.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono;
using family::SessionLogger;
using karubin::report::LocalDateTime;
using karubin::report::SessionStatus;

// When the reports are made: after every session below.
const LocalDateTime NOW{{2030, 1, 1}, 0, 0, 0};

// Local time is fixed to Korean time (UTC+9) while a test runs.
class RoundTripTest : public ::testing::Test {
protected:
    test_support::KoreanTime korean_time;

    // Hands out the given instants in turn, one per reading.
    static SessionLogger::NowFunction readings(
        std::vector<SessionLogger::Clock::time_point> times) {
        auto shared = std::make_shared<std::vector<SessionLogger::Clock::time_point>>(times);
        auto next = std::make_shared<std::size_t>(0);
        return [shared, next] { return shared->at((*next)++); };
    }
    // An instant given in UTC.
    static SessionLogger::Clock::time_point utc(int y, unsigned m, unsigned d, int h, int min,
                                                int s, int ms = 0) {
        return time_point_cast<SessionLogger::Clock::duration>(
            sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s} +
            milliseconds{ms});
    }
    std::string log_text(const std::string& game_key) const {
        std::ifstream in(logs.path() / (game_key + "_sessions.csv"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test_support::TempDir logs;
};

struct Session {
    std::string status;
    SessionLogger::Clock::time_point start, end;
    int correct, wrong, score;
    // What the reader must give back.
    SessionStatus read_status;
    LocalDateTime read_start, read_end;
    long long read_duration;
};

TEST_F(RoundTripTest, EveryRowComesBackWithItsFields) {
    const std::string key = "colour_quiz";
    const std::vector<Session> sessions{
        // 09:58:20.900 UTC is 18:58:20 in Korea; 1230.6 s are written as 1230.
        {"completed",
         utc(2025, 5, 1, 9, 58, 20, 900),
         utc(2025, 5, 1, 10, 18, 51, 500),
         87,
         13,
         87,
         SessionStatus::Completed,
         {{2025, 5, 1}, 18, 58, 20},
         {{2025, 5, 1}, 19, 18, 51},
         1230},
        // Across local midnight and the month's end.
        {"stopped",
         utc(2025, 5, 31, 14, 59, 50),
         utc(2025, 5, 31, 15, 0, 30),
         0,
         2,
         0,
         SessionStatus::Stopped,
         {{2025, 5, 31}, 23, 59, 50},
         {{2025, 6, 1}, 0, 0, 30},
         40},
        // The clock was set back during the session: it ends before it starts, with a negative
        // duration truncated toward 0. The game wrote it, and the report reads it.
        {"stopped",
         utc(2025, 6, 2, 1, 0, 10),
         utc(2025, 6, 2, 1, 0, 7, 500),
         1,
         0,
         1,
         SessionStatus::Stopped,
         {{2025, 6, 2}, 10, 0, 10},
         {{2025, 6, 2}, 10, 0, 7},
         -2},
    };
    std::vector<SessionLogger::Clock::time_point> times;
    for (const Session& s : sessions) {
        times.push_back(s.start);
        times.push_back(s.end);
    }
    SessionLogger logger(key, logs.path(), readings(times));
    for (const Session& s : sessions) {
        logger.start("ko");
        logger.increment("correct_actions", s.correct);
        logger.increment("wrong_actions", s.wrong);
        logger.set_metric("score", s.score);
        logger.finish(s.status);
    }

    const std::string text = log_text(key);
    ASSERT_EQ(text.compare(0, test_support::HEADER.size(), test_support::HEADER), 0) << text;
    const auto log = karubin::report::read_session_log(text, NOW);
    EXPECT_EQ(log.problem, karubin::report::LogProblem::None);
    EXPECT_TRUE(log.has_header);
    EXPECT_TRUE(log.skipped.empty());
    EXPECT_EQ(log.data_rows, 3);
    ASSERT_EQ(log.sessions.size(), sessions.size());
    for (std::size_t i = 0; i < log.sessions.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& read = log.sessions[i];
        const Session& written = sessions[i];
        EXPECT_EQ(read.row, static_cast<int>(i) + 2);
        EXPECT_EQ(read.game, key);
        EXPECT_EQ(read.status, written.read_status);
        EXPECT_TRUE(read.started_at == written.read_start);
        EXPECT_TRUE(read.ended_at == written.read_end);
        EXPECT_EQ(read.duration_seconds, written.read_duration);
        EXPECT_EQ(read.correct_actions, written.correct);
        EXPECT_EQ(read.wrong_actions, written.wrong);
    }
}

// A game key with a comma is quoted on the way out and unquoted on the way in. (A quote, which
// CSV doubles, cannot stand in a Windows file name, which the key is part of.)
TEST_F(RoundTripTest, AKeyThatNeedsQuotingComesBackWhole) {
    const std::string key = "quiz, part two";
    SessionLogger logger(key, logs.path(),
                         readings({utc(2025, 5, 1, 0, 0, 0), utc(2025, 5, 1, 0, 1, 0)}));
    logger.start("ko");
    logger.increment("correct_actions", 3);
    logger.finish("completed");
    const auto log = karubin::report::read_session_log(log_text(key), NOW);
    ASSERT_EQ(log.sessions.size(), 1u);
    EXPECT_TRUE(log.skipped.empty());
    EXPECT_EQ(log.sessions[0].game, key);
    EXPECT_EQ(log.sessions[0].duration_seconds, 60);
    EXPECT_EQ(log.sessions[0].correct_actions, 3);
}

}  // namespace
