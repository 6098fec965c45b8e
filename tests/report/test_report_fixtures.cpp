// Small session logs and the figures their report must show, from the CSV text through the
// reader and the statistics to the words and numbers on the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "karubin/report_texts.h"
#include "report/html_report.h"
#include "report/progress_summary.h"
#include "report/session_log_reader.h"
#include "tests/support/log_rows.h"

namespace karubin::report {
namespace {

using test_support::HEADER;

const ReportIdentity IDENTITY = karubin::report_identity();
const LocalDateTime NOW{{2025, 6, 2}, 9, 30, 0};

// One logger row, ending `seconds` after its start.
std::string row(const std::string& game, const char* status, const char* started, long long seconds,
                int correct, int wrong) {
    const LocalDateTime start = *parse_local_date_time(started);
    const long long end_seconds = start.hour * 3600LL + start.minute * 60 + start.second + seconds;
    char end[32];
    std::snprintf(end, sizeof end, "%sT%02lld:%02lld:%02lld",
                  iso_date(date_from_days(days_since_epoch(start.date) +
                                          static_cast<long>(end_seconds / 86400)))
                      .c_str(),
                  end_seconds % 86400 / 3600, end_seconds % 3600 / 60, end_seconds % 60);
    return game + "," + status + "," + started + "," + end + "," + std::to_string(seconds) +
           ",ko,0," + std::to_string(correct) + "," + std::to_string(wrong) + ",0,0," +
           std::to_string(correct) + "\r\n";
}

const std::string G = IDENTITY.game_key;
const std::string WORDS = "sorvel_12_word_recall";

struct FixtureCase {
    const char* name;
    std::string csv;
    std::string game;  // the game the report is about
    int sessions, completed, stopped;
    long long total_seconds;
    std::optional<int> overall_percent;
    std::vector<std::pair<CalendarDate, long long>> weeks;
    std::optional<int> best_row;
    int latest_row;
    Trend trend;
    std::vector<int> skipped_rows;
    std::vector<std::string> page_shows;
};

std::vector<FixtureCase> fixtures() {
    return {
        {"good",
         HEADER + row(G, "completed", "2025-05-01T10:00:00", 1230, 87, 13) +
             row(G, "stopped", "2025-05-02T09:00:00", 300, 8, 2) +
             row(G, "completed", "2025-05-03T14:00:00", 1500, 90, 10),
         G,
         3,
         2,
         1,
         3030,
         88,
         {{{2025, 4, 28}, 3030}},
         4,
         4,
         Trend::TooFew,
         {},
         {"카루빈 게임 기록", "2025-05-01 ~ 2025-05-03", ">3회<", "끝까지 함 2 · 중간에 멈춤 1",
          "50분 30초", ">88%<", "답 210개 중 185개 맞힘",
          "답을 고른 세션이 아직 3회라서 최근과 그 전을 견주기에는 이릅니다.", ">87%<", ">80%<",
          ">90%<", ">51분<", "정답 90 / 100 (90%)", "2025-05-03 (토)"}},
        {"torn last row",
         HEADER + row(G, "completed", "2025-05-01T10:00:00", 1230, 87, 13) +
             row(G, "completed", "2025-05-02T10:00:00", 1200, 80, 20) + G +
             ",completed,2025-05-03T10:00:00,2025-05-0",
         G,
         2,
         2,
         0,
         2430,
         84,
         {{{2025, 4, 28}, 2430}},
         2,
         3,
         Trend::TooFew,
         {4},
         {">2회<", "40분 30초", ">84%<", "읽지 못한 행 1개", "칸이 모자람: 4행"}},
        {"mixed games",
         HEADER + row(G, "completed", "2025-05-01T10:00:00", 600, 7, 3) +
             row(WORDS, "completed", "2025-05-01T11:00:00", 600, 1, 9) +
             row(G, "stopped", "2025-05-02T10:00:00", 60, 1, 1) +
             row(WORDS, "stopped", "2025-05-02T11:00:00", 600, 1, 9) +
             row("sorvel_07_<b>", "completed", "2025-05-02T12:00:00", 600, 1, 9),
         G,
         2,
         1,
         1,
         660,
         67,
         {{{2025, 4, 28}, 660}},
         2,
         4,
         Trend::TooFew,
         {},
         {">2회<", "11분", ">67%<", "다른 게임의 기록 3행", "sorvel_12_word_recall: 3, 5행",
          "sorvel_07_&lt;b&gt;: 6행"}},
        {"a sibling game's log is reported under its own name",
         HEADER + row(WORDS, "completed", "2025-05-01T10:00:00", 600, 3, 1) +
             row(WORDS, "completed", "2025-05-08T10:00:00", 700, 4, 0),
         WORDS,
         2,
         2,
         0,
         1300,
         88,
         {{{2025, 4, 28}, 600}, {{2025, 5, 5}, 700}},
         3,
         3,
         Trend::TooFew,
         {},
         {"sorvel_12_word_recall 게임 기록", ">88%<", "21분 40초"}},
        // Rows 9 and 10 are out of time order; row 10 has no answers.
        {"sessions across several weeks",
         HEADER + row(G, "completed", "2025-05-05T10:00:00", 600, 6, 4) +
             row(G, "stopped", "2025-05-07T10:00:00", 900, 12, 8) +
             row(G, "completed", "2025-05-11T20:00:00", 300, 3, 2) +
             row(G, "completed", "2025-05-12T09:00:00", 1200, 13, 7) +
             row(G, "completed", "2025-05-14T09:00:00", 1200, 11, 9) +
             row(G, "completed", "2025-05-26T09:00:00", 1800, 16, 4) +
             row(G, "completed", "2025-05-27T09:00:00", 1800, 17, 3) +
             row(G, "completed", "2025-05-30T09:00:00", 1800, 16, 4) +
             row(G, "stopped", "2025-05-28T09:00:00", 30, 0, 0) +
             row(G, "completed", "2025-06-01T09:00:00", 1800, 15, 5),
         G,
         10,
         8,
         2,
         11430,
         70,
         {{{2025, 5, 5}, 1800}, {{2025, 5, 12}, 2400}, {{2025, 5, 19}, 0}, {{2025, 5, 26}, 7230}},
         8,
         11,
         Trend::Higher,
         {},
         {"2025-05-05 ~ 2025-06-01", ">10회<", "끝까지 함 8 · 중간에 멈춤 2", "3시간 10분", ">70%<",
          "최근 4회의 정답률은 80%로, 그 전 5회의 60%보다 20%포인트 높습니다.", ">30분<", ">40분<",
          ">0분<", ">2시간</tspan>", ">1분</tspan>", "정답 17 / 20 (85%)", "2025-05-27 (화)",
          "전체 10회 중 6회", "답을 하나도 고르지 않은 세션 1회는 빠졌습니다", ">5/30<", ">6/1<"}},
    };
}

TEST(ReportFixtures, ShowTheirFigures) {
    for (const FixtureCase& f : fixtures()) {
        SCOPED_TRACE(f.name);
        SessionLog log = read_session_log(f.csv, NOW);
        ASSERT_EQ(log.problem, LogProblem::None);
        std::string game = choose_game(log, G);
        EXPECT_EQ(game, f.game);
        ProgressSummary summary = summarize(log, game);

        EXPECT_EQ(summary.session_count, f.sessions);
        EXPECT_EQ(summary.completed_sessions, f.completed);
        EXPECT_EQ(summary.stopped_sessions, f.stopped);
        EXPECT_EQ(summary.total_seconds, f.total_seconds);
        EXPECT_EQ(accuracy_percent(summary.total_correct, summary.total_answers),
                  f.overall_percent);
        std::vector<std::pair<CalendarDate, long long>> weeks;
        for (const WeekTotal& week : summary.weeks) weeks.emplace_back(week.monday, week.seconds);
        EXPECT_EQ(weeks, f.weeks);
        std::optional<int> best_row;
        if (summary.best) best_row = summary.best->row;
        EXPECT_EQ(best_row, f.best_row);
        ASSERT_TRUE(summary.latest);
        EXPECT_EQ(summary.latest->row, f.latest_row);
        EXPECT_EQ(summary.comparison.trend, f.trend);
        std::vector<int> skipped;
        for (const auto& [problem, rows] : summary.skipped) {
            skipped.insert(skipped.end(), rows.first.begin(), rows.first.end());
        }
        EXPECT_EQ(skipped, f.skipped_rows);

        std::string page = render_html_report(summary, {"log.csv", NOW, IDENTITY});
        for (const std::string& shown : f.page_shows) {
            EXPECT_NE(page.find(shown), std::string::npos) << "page lacks: " << shown;
        }
    }
}

}  // namespace
}  // namespace karubin::report
