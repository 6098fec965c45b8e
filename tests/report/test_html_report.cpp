// The report page: self-contained and printable, escaped input, Korean number and time
// wording, and what a long or troubled history shows within one page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karubin/report_texts.h"
#include "report/html_report.h"

namespace karubin::report {
namespace {

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

// `n` sessions, one a day from 1 March 2025, every third one without answers.
ProgressSummary history(int n) {
    SessionLog log;
    for (int i = 0; i < n; ++i) {
        SessionRecord s;
        s.row = i + 2;
        s.game = karubin::report_identity().game_key;
        s.status = i % 2 ? SessionStatus::Completed : SessionStatus::Stopped;
        s.started_at = {date_from_days(days_since_epoch({2025, 3, 1}) + i), 10, 0, 0};
        s.ended_at = s.started_at;
        s.duration_seconds = 300 + i;
        s.correct_actions = i % 3 == 0 ? 0 : 5 + i % 5;
        s.wrong_actions = i % 3 == 0 ? 0 : 5;
        log.sessions.push_back(s);
    }
    return summarize(log, karubin::report_identity().game_key);
}

const ReportContext CONTEXT{
    "sorvel_58_proverb_meaning_sessions.csv", {{2025, 6, 2}, 9, 30, 0}, karubin::report_identity()};

TEST(HtmlReport, IsOneSelfContainedKoreanPrintablePage) {
    std::string page = render_html_report(history(30), CONTEXT);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"ko\">", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(page.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    for (const char* outside : {"<script", "http://", "https://", "src=", "<link", "url(",
                                "@import", "<img", "<iframe"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    EXPECT_EQ(count(page, "<svg "), 2);
    EXPECT_EQ(count(page, "<tr><td>"), TABLE_SESSIONS);
    EXPECT_EQ(count(page, "<svg "), count(page, "</svg>"));
    // It says what was played, not what it means for health.
    EXPECT_NE(page.find("건강 상태를 진단하거나 병을 예방·예측하는 자료가 아닙니다."),
              std::string::npos);
    for (const char* claim : {"치매", "효과", "개선", "치료"}) {
        EXPECT_EQ(page.find(claim), std::string::npos) << claim;
    }
}

TEST(HtmlReport, EscapesWhatComesFromTheFile) {
    ProgressSummary summary = history(2);
    summary.game = "<i>game</i>";
    summary.other_games.push_back({"x\"><b>&", {{7}, 1}});
    std::string page =
        render_html_report(summary, {"a<b>&'c.csv", CONTEXT.generated_at, CONTEXT.identity});
    EXPECT_NE(page.find("&lt;i&gt;game&lt;/i&gt; 게임 기록"), std::string::npos);
    EXPECT_NE(page.find("x&quot;&gt;&lt;b&gt;&amp;: 7행"), std::string::npos);
    EXPECT_NE(page.find("a&lt;b&gt;&amp;&#39;c.csv"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(HtmlReport, WordsTimesAndCountsInKorean) {
    struct Case {
        long long seconds;
        const char* duration;
        const char* minutes;
    };
    for (const Case& c : std::vector<Case>{{0, "0초", "0분"},
                                           {29, "29초", "1분 미만"},
                                           {30, "30초", "1분 미만"},
                                           {59, "59초", "1분 미만"},
                                           {60, "1분", "1분"},
                                           {61, "1분 1초", "1분"},
                                           {3570, "59분 30초", "1시간"},
                                           {3661, "1시간 1분", "1시간 1분"},
                                           {-40, "0초", "0분"},
                                           {3600000, "1,000시간", "1,000시간"}}) {
        EXPECT_EQ(format_duration(c.seconds), c.duration) << c.seconds;
        EXPECT_EQ(format_minutes(c.seconds), c.minutes) << c.seconds;
    }
    EXPECT_EQ(format_count(0), "0");
    EXPECT_EQ(format_count(999), "999");
    EXPECT_EQ(format_count(1000), "1,000");
    EXPECT_EQ(format_count(-1234567), "-1,234,567");
    EXPECT_EQ(format_row_list({{5, 9}, 2}), "5, 9행");
    RowList many;
    for (int r = 2; r < 27; ++r) many.add(r);
    EXPECT_EQ(format_row_list(many), "2, 3, 4, 5, 6, 7, 8, 9행 외 17개");
}

TEST(HtmlReport, ComparisonSentences) {
    EXPECT_EQ(comparison_sentence({Trend::TooFew, 2, 0, 0, 0, 0}),
              "답을 고른 세션이 아직 2회라서 최근과 그 전을 견주기에는 이릅니다.");
    EXPECT_EQ(comparison_sentence({Trend::Similar, 9, 4, 5, 71, 70}),
              "최근 4회의 정답률은 71%로, 그 전 5회의 70%와 비슷합니다.");
    EXPECT_EQ(comparison_sentence({Trend::Lower, 1205, 5, 1200, 60, 72}),
              "최근 5회의 정답률은 60%로, 그 전 1,200회의 72%보다 12%포인트 낮습니다.");
}

TEST(HtmlReport, ALongHistoryStaysWithinOnePage) {
    ProgressSummary summary = history(400);
    SkippedRows skipped;
    for (int r = 0; r < 24; ++r) skipped.add({1000 + r, RowProblem::BadDate});
    skipped.add({2000, RowProblem::ExtraFields});
    summary.skipped = skipped.by_problem();
    summary.skipped_rows = skipped.count();
    for (int g = 0; g < 7; ++g)
        summary.other_games.push_back({"game_" + std::to_string(g), {{3000 + g}, 1}});
    std::string page = render_html_report(summary, CONTEXT);

    EXPECT_EQ(count(page, "<circle "), CHART_SESSIONS);
    EXPECT_EQ(count(page, "<rect "), CHART_WEEKS);
    // The unread rows take the room of two table rows.
    EXPECT_EQ(count(page, "<tr><td>"), TABLE_SESSIONS_WITH_PROBLEMS);
    EXPECT_NE(page.find("전체 400회 중 4회"), std::string::npos);
    EXPECT_NE(page.find(", 최근 8주"), std::string::npos);
    EXPECT_NE(page.find("읽지 못한 행 25개"), std::string::npos);
    EXPECT_NE(
        page.find("날짜를 읽을 수 없음: 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007행 외 16개"),
        std::string::npos);
    EXPECT_NE(page.find("칸이 남음: 2000행"), std::string::npos);
    EXPECT_NE(page.find("다른 게임의 기록 7행"), std::string::npos);
    EXPECT_NE(page.find("game_2: 3002행; 그 밖의 게임 4개"), std::string::npos);
    EXPECT_EQ(page.find("game_3"), std::string::npos);
    EXPECT_LT(page.size(), 64u * 1024u);
}

TEST(HtmlReport, SessionsWithoutAnswersLeaveNoChartButStillCount) {
    ProgressSummary summary = history(1);  // the first session of history() has no answers
    std::string page = render_html_report(summary, CONTEXT);
    EXPECT_NE(page.find("아직 답을 고른 세션이 없습니다."), std::string::npos);
    EXPECT_NE(page.find("답을 고른 세션이 없습니다."), std::string::npos);
    EXPECT_EQ(count(page, "<circle "), 0);
    EXPECT_NE(page.find(">1회<"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"value\">—</span>"), std::string::npos);
}

}  // namespace
}  // namespace karubin::report
