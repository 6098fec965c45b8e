// Writes a progress summary as one self-contained Korean HTML page: no script, no external
// resource, charts as inline SVG, large type, and print styles that fit one A4 page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/answer_summary.h"
#include "report/local_date_time.h"
#include "report/progress_summary.h"
#include "report/report_identity.h"

namespace karubin::report {

inline constexpr int TABLE_SESSIONS_WITH_PROBLEMS = 4;  // the unread rows need the room
inline constexpr int LISTED_GAMES = 3;
// The answers' figures need the room; with unread rows to list as well, the table goes.
inline constexpr int TABLE_SESSIONS_WITH_ANSWERS = 2;
inline constexpr int LISTED_TOO_FEW = 3;  // dates of unplotted sessions named

struct ReportContext {
    std::string source_name;     // the log file's name, shown in the footer
    LocalDateTime generated_at;  // also the latest start a readable row may have
    ReportIdentity identity;
    // One player's report: the page is headed by their name. Empty: the report as it always was.
    std::string player_name = {};
};

// The page's head up to <body>: its language, the policy that lets it load nothing, the report's
// styles and then `extra_style`.
void write_page_head(std::string& out, const std::string& title, std::string_view extra_style = {});

// The footer's first line: what the figures are and are not.
inline constexpr std::string_view NOT_A_DIAGNOSIS =
    "이 보고서는 언제, 얼마 동안 게임을 했고 답을 몇 개 맞혔는지만 보여 줍니다. "
    "건강 상태를 진단하거나 병을 예방·예측하는 자료가 아닙니다.";

// "1시간 5분", "12분 5초", "40초": hours and minutes from an hour up, else minutes and seconds.
std::string format_duration(long long seconds);
// Rounded to the minute, for the weekly bars: "1시간 5분", "45분", "0분".
std::string format_minutes(long long seconds);
std::string format_count(long long value);  // 12,345
std::string game_title(const std::string& game, const ReportIdentity& identity);
std::string status_text(SessionStatus status);
std::string row_problem_text(RowProblem problem);
std::string answer_problem_text(int problem);  // an AnswerProblem or SECOND_ANSWER_PROBLEM
std::string comparison_sentence(const Comparison& comparison);
std::string html_escape(const std::string& text);
// Up to LISTED_ROWS row numbers, then how many more: "5, 9, 12행 외 3개".
std::string format_row_list(const RowList& rows);

// "4.3초": a median response time to the tenth of a second, rounded half up.
std::string format_seconds_tenths(long long milliseconds);

// A file that is there but whose rows are not in the page: a session log, among several, whose
// header the report cannot read, or an answer log that could not be read to its end. The page
// and stderr name it with the reason, so that it is never taken for a log without rows.
struct LeftOutLog {
    enum class Kind { Sessions, Answers };
    Kind kind = Kind::Sessions;
    std::size_t source = 0;  // which of the logs given it belongs to
    std::string name;        // as the page names the file
    std::string reason;      // in Korean, such as "읽을 권한이 없습니다"
};

// "머리글 줄에 없는 칸: level kind": why a file whose header lacks those columns is not read.
std::string missing_columns_reason(const std::vector<std::string>& columns);

// `answers`: the answer logs' figures, when any log has one; `logs_without_answers`: how many of
// the logs read have none (the page then says finer detail starts with newer sessions);
// `left_out`: the files the page names as not read.
std::string render_html_report(const ProgressSummary& summary, const ReportContext& context,
                               const AnswerSummary* answers = nullptr,
                               long long logs_without_answers = 0,
                               const std::vector<LeftOutLog>& left_out = {});

}  // namespace karubin::report
