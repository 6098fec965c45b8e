// The report of a log held in memory (the browser page's) against what karubin-report writes
// for the same log as a file: the same page byte for byte, and no page exactly where the
// command refuses the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "karubin/report_texts.h"
#include "report/log_report.h"
#include "report/report_command.h"

namespace karubin::report {
namespace {

namespace fs = std::filesystem;

const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";
const std::string COMPLETED =
    "sorvel_58_proverb_meaning,completed,2025-05-01T10:00:00,2025-05-01T10:20:30,1229,ko,20,87,"
    "13,0,0,87\r\n";
const std::string STOPPED =
    "sorvel_58_proverb_meaning,stopped,2025-05-03T09:00:00,2025-05-03T09:02:00,120,ko,0,3,2,0,0,"
    "3\r\n";
const std::string OTHER_GAME =
    "sorvel_12_other,completed,2025-05-02T10:00:00,2025-05-02T10:05:00,300,ko,2,9,1,0,0,9\r\n";
const std::string TORN = "sorvel_58_proverb_meaning,completed,2025-05-04T10:00:00\r\n";

const LocalDateTime NOW{{2025, 6, 2}, 9, 30, 0};
const ReportIdentity IDENTITY = karubin::report_identity();
const std::string STRAY_QUOTE =
    "sorvel_58_proverb_meaning,\"completed,2025-05-04T10:00:00,2025-05-04T10:00:30,30,ko,0,1,1,0,0,"
    "1\r\n";
const std::string FROM_THE_FUTURE =
    "sorvel_58_proverb_meaning,completed,2036-05-04T10:00:00,2036-05-04T10:00:30,30,ko,0,1,1,0,0,"
    "1\r\n";
const char* const LOG_NAME = "sorvel_58_proverb_meaning_sessions.csv";

struct LogCase {
    const char* name;
    std::string text;
    bool has_report;
};

class LogReport : public testing::TestWithParam<LogCase> {};

TEST_P(LogReport, IsThePageTheCommandWritesForTheSameLog) {
    const LogCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() /
                         ("karubin_log_report_" + std::to_string(::getpid()) + "_" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / LOG_NAME, std::ios::binary) << c.text;

    std::ostringstream out, err;
    const int code = run_report_command({LOG_NAME, "-o", "report.html"},
                                        {IDENTITY, dir / "none.csv", dir, NOW, {}, {}}, out, err);
    std::optional<std::string> page =
        report_from_log_text(c.text, std::nullopt, {LOG_NAME, NOW, IDENTITY});

    ASSERT_EQ(page.has_value(), c.has_report) << err.str();
    if (c.has_report) {
        ASSERT_EQ(code, REPORT_WRITTEN) << err.str();
        std::ifstream written(dir / "report.html", std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(written),
                                   std::istreambuf_iterator<char>()};
        EXPECT_EQ(*page, expected);
    } else {
        EXPECT_EQ(code, REPORT_BAD_INPUT);
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogReport,
    testing::Values(LogCase{"empty", "", false}, LogCase{"header_only", HEADER, false},
                    LogCase{"not_a_session_log", "name,age\r\nkim,80\r\n", false},
                    LogCase{"only_unreadable_rows", HEADER + TORN, false},
                    LogCase{"finished_game", HEADER + COMPLETED, true},
                    LogCase{"byte_order_mark", "\xEF\xBB\xBF" + HEADER + COMPLETED + STOPPED, true},
                    LogCase{"no_header", COMPLETED + STOPPED, true},
                    LogCase{"with_unreadable_and_other_rows",
                            HEADER + COMPLETED + TORN + OTHER_GAME + STOPPED, true},
                    LogCase{"only_another_game", HEADER + OTHER_GAME, true},
                    LogCase{"stray_quote_and_future_rows",
                            HEADER + COMPLETED + STRAY_QUOTE + FROM_THE_FUTURE + STOPPED, true},
                    LogCase{"only_future_rows", HEADER + FROM_THE_FUTURE, false}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

TEST(LogReportPage, NamesTheFinishedGameAndTheLog) {
    std::optional<std::string> page =
        report_from_log_text(HEADER + COMPLETED, std::nullopt, {LOG_NAME, NOW, IDENTITY});
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("정답 87 / 100"), std::string::npos);
    EXPECT_NE(page->find(LOG_NAME), std::string::npos);
    EXPECT_NE(page->find("2025-06-02"), std::string::npos);
}

}  // namespace
}  // namespace karubin::report
