// The rules behind the report's figures: rounding, the best session, the comparison of the
// latest sessions with the earlier ones, the choice of game and the week buckets.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "report/progress_summary.h"

namespace karubin::report {
namespace {

const std::string GAME = "sorvel_58_proverb_meaning";

SessionRecord session(int row, CalendarDate date, int correct, int wrong, long long seconds = 600,
                      std::string game = GAME) {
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
        std::size_t latest;  // the latest with answers, else the latest
    };
    std::vector<Case> cases = {
        {"a few lucky answers do not beat a full game", {{19, 0}, {18, 2}, {6, 14}}, 1, 2},
        {"short sessions only: any answered one counts", {{1, 0}, {15, 4}, {0, 0}}, 0, 1},
        {"same share: more right answers", {{9, 1}, {18, 2}, {45, 5}, {27, 3}}, 2, 3},
        {"same share and count: the later one", {{9, 1}, {9, 1}}, 1, 1},
        {"no answers at all", {{0, 0}, {0, 0}}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        ProgressSummary summary = summarize(daily(c.counts), GAME);
        std::optional<std::size_t> best;
        if (summary.best) best = static_cast<std::size_t>(summary.best->row - 2);
        EXPECT_EQ(best, c.best) << c.name;
        ASSERT_TRUE(summary.latest);
        EXPECT_EQ(summary.latest->row - 2, static_cast<int>(c.latest)) << c.name;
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
        Comparison comparison = summarize(daily(c.counts), GAME).comparison;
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
    const std::string mine = GAME;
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
    ProgressSummary summary = summarize(log_of(sessions), GAME);
    std::vector<int> rows;
    for (const SessionRecord& s : summary.latest_sessions) rows.push_back(s.row);
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(summary.first_date, (CalendarDate{2025, 5, 5}));
    EXPECT_EQ(summary.last_date, (CalendarDate{2025, 5, 21}));
    EXPECT_EQ(summary.week_span, 3);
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
    EXPECT_EQ(summary.other_games[0].rows.first, (std::vector<int>{5}));
}

// A long history in shuffled order: what the page shows of it (the latest sessions, the latest
// ones with answers and those without answers among them, the latest weeks, the best) must be
// what sorting every session would give, although only a few sessions are kept.
TEST(ProgressSummary, KeepsOnlyWhatThePageShowsYetMatchesAFullSort) {
    std::vector<SessionRecord> sessions;
    for (int i = 0; i < 400; ++i) {
        // Two sessions a day on some days, none on others; every fourth without answers; ties
        // of the start time between rows.
        const int day = (i * 7) % 300;
        const int correct = i % 4 == 0 ? 0 : 3 + (i * 11) % 17;
        const int wrong = i % 4 == 0 ? 0 : 1 + (i * 5) % 9;
        SessionRecord s = session(i + 2, date_from_days(20000 + day), correct, wrong, 60 + i);
        s.started_at.hour = 8 + (i % 3) * 4;
        sessions.push_back(s);
    }
    ProgressSummary summary = summarize(log_of(sessions), GAME);

    std::vector<SessionRecord> sorted = sessions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.started_at < b.started_at; });
    auto rows_of = [](auto begin, auto end) {
        std::vector<int> rows;
        for (auto it = begin; it != end; ++it) rows.push_back(it->row);
        return rows;
    };
    std::vector<int> latest_rows;
    for (const SessionRecord& s : summary.latest_sessions) latest_rows.push_back(s.row);
    EXPECT_EQ(latest_rows, rows_of(sorted.end() - TABLE_SESSIONS, sorted.end()));

    std::vector<SessionRecord> answered;
    long long unanswered_after = 0;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (answers(*it) > 0) {
            if (answered.size() == static_cast<std::size_t>(CHART_SESSIONS)) break;
            answered.insert(answered.begin(), *it);
        } else {
            ++unanswered_after;
        }
    }
    std::vector<int> answered_rows;
    for (const SessionRecord& s : summary.latest_answered) answered_rows.push_back(s.row);
    EXPECT_EQ(answered_rows, rows_of(answered.begin(), answered.end()));
    EXPECT_EQ(summary.unanswered_among_latest, unanswered_after);

    EXPECT_EQ(summary.session_count, 400);
    EXPECT_EQ(summary.first_date, sorted.front().started_at.date);
    EXPECT_EQ(summary.last_date, sorted.back().started_at.date);
    ASSERT_EQ(summary.weeks.size(), static_cast<std::size_t>(CHART_WEEKS));
    EXPECT_EQ(summary.weeks.back().monday, week_start(sorted.back().started_at.date));
    for (const WeekTotal& week : summary.weeks) {
        long long seconds = 0;
        for (const SessionRecord& s : sessions) {
            if (week_start(s.started_at.date) == week.monday) seconds += s.duration_seconds;
        }
        EXPECT_EQ(week.seconds, seconds) << iso_date(week.monday);
    }
    // The best as a walk over the sorted sessions finds it: a share at least as high with at
    // least as many right answers replaces the one before.
    auto best_with = [&](long long min_answers) -> const SessionRecord* {
        const SessionRecord* best = nullptr;
        for (const SessionRecord& s : sorted) {
            if (answers(s) < min_answers) continue;
            if (!best || s.correct_actions * answers(*best) > best->correct_actions * answers(s) ||
                (s.correct_actions * answers(*best) == best->correct_actions * answers(s) &&
                 s.correct_actions >= best->correct_actions)) {
                best = &s;
            }
        }
        return best;
    };
    const SessionRecord* best =
        best_with(BEST_MIN_ANSWERS) ? best_with(BEST_MIN_ANSWERS) : best_with(1);
    ASSERT_TRUE(summary.best && best);
    EXPECT_EQ(summary.best->row, best->row);
    // The latest five with answers against all the earlier ones with answers.
    long long recent_correct = 0, recent_answers = 0;
    for (auto it = answered.end() - RECENT_SESSIONS; it != answered.end(); ++it) {
        recent_correct += it->correct_actions;
        recent_answers += answers(*it);
    }
    EXPECT_EQ(summary.comparison.recent_sessions, RECENT_SESSIONS);
    EXPECT_EQ(summary.comparison.earlier_sessions, 300 - RECENT_SESSIONS);
    EXPECT_EQ(summary.comparison.recent_percent, accuracy_percent(recent_correct, recent_answers));
    long long all_correct = 0, all_answers = 0;
    for (const SessionRecord& s : sessions) {
        all_correct += s.correct_actions;
        all_answers += answers(s);
    }
    EXPECT_EQ(summary.comparison.earlier_percent,
              accuracy_percent(all_correct - recent_correct, all_answers - recent_answers));
}

}  // namespace
}  // namespace karubin::report
