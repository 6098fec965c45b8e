// The rules behind the report's figures: rounding, the best session, the comparison of the
// latest sessions with the earlier ones, the choice of game and the week buckets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/progress_summary.h"

namespace karubin::report {
namespace {

SessionRecord session(int row, CalendarDate date, int correct, int wrong, long long seconds = 600,
                      std::string game = std::string(THIS_GAME_KEY)) {
    SessionRecord record;
    record.row = row;
    record.game = std::move(game);
    record.status = SessionStatus::Completed;
    record.started_at = {date, 10, 0, 0};
    record.ended_at = {date, 10, 10, 0};
    record.duration_seconds = seconds;
    record.correct_actions = correct;
    record.wrong_actions = wrong;
    return record;
}

SessionLog log_of(std::vector<SessionRecord> sessions) {
    SessionLog log;
    log.sessions = std::move(sessions);
    log.data_rows = static_cast<int>(log.sessions.size());
    return log;
}

// Sessions on consecutive days with the given (correct, wrong) counts.
SessionLog daily(const std::vector<std::pair<int, int>>& counts) {
    std::vector<SessionRecord> sessions;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        sessions.push_back(session(static_cast<int>(i) + 2,
                                   date_from_days(20000 + static_cast<long>(i)), counts[i].first,
                                   counts[i].second));
    }
    return log_of(sessions);
}

TEST(ProgressSummary, AccuracyRoundsHalfUpAndNeedsAnswers) {
    struct Case {
        long long correct, total;
        std::optional<int> percent;
    };
    for (const Case& c : std::vector<Case>{
             {1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {5, 5, 100}, {0, 7, 0}, {0, 0, std::nullopt}}) {
        EXPECT_EQ(accuracy_percent(c.correct, c.total), c.percent) << c.correct << "/" << c.total;
    }
}

TEST(ProgressSummary, BestSessionNeedsEnoughAnswersThenPrefersMoreRightAndLater) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> counts;
        std::optional<std::size_t> best;
    };
    std::vector<Case> cases = {
        {"a few lucky answers do not beat a full game", {{19, 0}, {18, 2}, {6, 14}}, 1},
        {"short sessions only: any answered one counts", {{1, 0}, {15, 4}, {0, 0}}, 0},
        {"same share: more right answers", {{9, 1}, {18, 2}, {45, 5}, {27, 3}}, 2},
        {"same share and count: the later one", {{9, 1}, {9, 1}}, 1},
        {"no answers at all", {{0, 0}, {0, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        ProgressSummary summary = summarize(daily(c.counts), std::string(THIS_GAME_KEY));
        EXPECT_EQ(summary.best, c.best) << c.name;
        EXPECT_EQ(summary.latest, c.counts.size() - 1) << c.name;
    }
}

TEST(ProgressSummary, ComparesTheLatestSessionsWithTheEarlierOnes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> counts;
        Trend trend;
        int recent, earlier, recent_percent, earlier_percent;
    };
    std::vector<Case> cases = {
        {"three answered sessions are too few",
         {{5, 5}, {6, 4}, {9, 1}, {0, 0}},
         Trend::TooFew,
         0,
         0,
         0,
         0},
        {"four: two against two", {{5, 5}, {5, 5}, {8, 2}, {8, 2}}, Trend::Higher, 2, 2, 80, 50},
        // Pooled, the earlier six make 300 of 510 (59%); an average of their shares would be 65%.
        {"latest five against all before, pooled by answers",
         {{50, 50},
          {10, 0},
          {60, 40},
          {60, 40},
          {60, 40},
          {60, 40},
          {70, 30},
          {70, 30},
          {70, 30},
          {70, 30},
          {70, 30}},
         Trend::Higher,
         5,
         6,
         70,
         59},
        {"two points up is about the same",
         {{60, 40}, {60, 40}, {62, 38}, {62, 38}},
         Trend::Similar,
         2,
         2,
         62,
         60},
        {"three points up is higher",
         {{60, 40}, {60, 40}, {63, 37}, {63, 37}},
         Trend::Higher,
         2,
         2,
         63,
         60},
        {"three points down is lower",
         {{60, 40}, {60, 40}, {57, 43}, {57, 43}},
         Trend::Lower,
         2,
         2,
         57,
         60},
        {"sessions without answers do not count",
         {{0, 0}, {4, 6}, {0, 0}, {4, 6}, {1, 9}, {1, 9}, {0, 0}},
         Trend::Lower,
         2,
         2,
         10,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison comparison = summarize(daily(c.counts), std::string(THIS_GAME_KEY)).comparison;
        EXPECT_EQ(comparison.trend, c.trend);
        EXPECT_EQ(comparison.recent_sessions, c.recent);
        EXPECT_EQ(comparison.earlier_sessions, c.earlier);
        EXPECT_EQ(comparison.recent_percent, c.recent_percent);
        EXPECT_EQ(comparison.earlier_percent, c.earlier_percent);
    }
}

TEST(ProgressSummary, ChoosesThisGameElseTheGameWithMostSessions) {
    auto of = [](std::vector<std::string> games) {
        std::vector<SessionRecord> sessions;
        for (std::size_t i = 0; i < games.size(); ++i) {
            sessions.push_back(session(static_cast<int>(i) + 2, {2025, 5, 1}, 1, 1, 60, games[i]));
        }
        return log_of(sessions);
    };
    const std::string mine(THIS_GAME_KEY);
    EXPECT_EQ(choose_game(of({"b", "b", mine}), mine), mine);
    EXPECT_EQ(choose_game(of({"a", "b", "b"}), mine), "b");
    EXPECT_EQ(choose_game(of({"c", "a", "a", "c"}), mine), "c");  // tie: earlier in the file
    EXPECT_EQ(choose_game(of({}), mine), "");
}

TEST(ProgressSummary, WeeksCoverTheWholeSpanAndOrderFollowsStartTimes) {
    // Out of file order, a negative duration, and a gap week.
    std::vector<SessionRecord> sessions = {
        session(2, {2025, 5, 21}, 1, 1, 100),  // Wednesday, third week
        session(3, {2025, 5, 5}, 1, 1, 200),   // Monday, first week
        session(4, {2025, 5, 11}, 1, 1, -5),   // Sunday, first week
        session(5, {2025, 5, 4}, 1, 1, 50, "sorvel_12_word_recall"),
    };
    ProgressSummary summary = summarize(log_of(sessions), std::string(THIS_GAME_KEY));
    std::vector<int> rows;
    for (const SessionRecord& s : summary.sessions) rows.push_back(s.row);
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 2}));
    ASSERT_EQ(summary.weeks.size(), 3u);
    EXPECT_EQ(summary.weeks[0].monday, (CalendarDate{2025, 5, 5}));
    EXPECT_EQ(summary.weeks[0].seconds, 200);
    EXPECT_EQ(summary.weeks[0].sessions, 2);
    EXPECT_EQ(summary.weeks[1].seconds, 0);
    EXPECT_EQ(summary.weeks[1].sessions, 0);
    EXPECT_EQ(summary.weeks[2].monday, (CalendarDate{2025, 5, 19}));
    EXPECT_EQ(summary.weeks[2].seconds, 100);
    EXPECT_EQ(summary.total_seconds, 300);
    long long week_sum = 0;
    for (const WeekTotal& week : summary.weeks) week_sum += week.seconds;
    EXPECT_EQ(week_sum, summary.total_seconds);
    ASSERT_EQ(summary.other_games.size(), 1u);
    EXPECT_EQ(summary.other_games[0].rows, (std::vector<int>{5}));
}

}  // namespace
}  // namespace karubin::report
