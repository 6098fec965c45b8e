// The report page: Korean texts, the inline SVG charts and the page's styles. Everything
// taken from the log file (game keys, the file name) is escaped before it reaches the page.
#include "report/html_report.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace karubin::report {

namespace {

// Screen: big type on a narrow column. Print: A4 with small margins, type still above body
// text size, and nothing allowed to split across pages.
constexpr const char* STYLE = R"css(
@page { size: A4; margin: 10mm 12mm; }
* { box-sizing: border-box; }
html { font-family: "Noto Sans CJK KR", "Noto Sans KR", "Malgun Gothic", "Apple SD Gothic Neo",
       sans-serif; font-size: 20px; color: #1b1b1b; background: #ffffff; }
body { max-width: 960px; margin: 0 auto; padding: 24px 20px; line-height: 1.4; }
h1 { font-size: 1.9rem; margin: 0; }
h2 { font-size: 1.1rem; margin: 0 0 0.3rem 0; }
p { margin: 0; }
.sub { font-size: 1.05rem; color: #404040; margin-top: 0.15rem; }
.tiles { display: flex; gap: 0.6rem; margin: 0.8rem 0 0.6rem 0; }
.tile { flex: 1; border: 2px solid #2f5d8a; border-radius: 10px; padding: 0.35rem 0.7rem; }
.tile .label { display: block; font-size: 0.9rem; color: #404040; }
.tile .value { display: block; font-size: 1.5rem; font-weight: 700; }
.tile .note { display: block; font-size: 0.85rem; color: #404040; }
.comparison { font-size: 1.15rem; font-weight: 700; background: #eef4fa; border-left: 6px solid #2f5d8a;
              padding: 0.4rem 0.7rem; margin-bottom: 0.7rem; }
section { margin-bottom: 0.6rem; break-inside: avoid; }
svg { display: block; width: 100%; height: auto; }
.hint { font-size: 0.8rem; font-weight: 400; color: #404040; margin-left: 0.4rem; }
.pair { display: flex; gap: 1rem; }
.pair > section { flex: 1; }
.highlight { border: 2px solid #b7b7b7; border-radius: 10px; padding: 0.3rem 0.7rem; margin-bottom: 0.4rem; }
.highlight h2 { font-size: 1rem; margin: 0; }
.highlight p { font-size: 1rem; }
table { width: 100%; border-collapse: collapse; font-size: 0.95rem; }
th, td { text-align: left; padding: 0.12rem 0.4rem; border-bottom: 1px solid #c8c8c8; }
th { background: #eef4fa; }
td.num, th.num { text-align: right; }
.problems { font-size: 0.85rem; line-height: 1.3; border: 2px solid #b0822f; border-radius: 10px;
            padding: 0.25rem 0.7rem; }

h3 { font-size: 1rem; margin: 0.2rem 0 0.1rem 0; }
.older { font-size: 0.95rem; border-left: 6px solid #b7b7b7; padding: 0 0.7rem; margin-bottom: 0.4rem; }
.facts { font-size: 1rem; margin-bottom: 0.2rem; }
.literal { font-size: 1rem; margin-bottom: 0.3rem; }
.missed { margin: 0; padding-left: 1.2rem; font-size: 0.95rem; }
.missed .count { color: #404040; }
footer { font-size: 0.85rem; color: #404040; border-top: 1px solid #b7b7b7; padding-top: 0.3rem; }
@media print {
  html { font-size: 12pt; }
  body { max-width: none; padding: 0; }
  .tiles { margin: 0.5rem 0 0.45rem 0; }
  section { margin-bottom: 0.4rem; }
  .comparison { margin-bottom: 0.45rem; }
}
)css";

constexpr const char* COLOR_LINE = "#2f5d8a";
constexpr const char* COLOR_BAR = "#4f8a3c";
constexpr const char* COLOR_GRID = "#d0d0d0";
constexpr const char* COLOR_TEXT = "#1b1b1b";
constexpr const char* COLOR_MUTED = "#555555";

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string date_with_weekday(const CalendarDate& date) {
    return iso_date(date) + " (" + korean_weekday(date) + ")";
}

std::string answers_text(const SessionRecord& session) {
    std::string text =
        "정답 " + format_count(session.correct_actions) + " / " + format_count(answers(session));
    if (auto percent = accuracy_percent(session)) text += " (" + std::to_string(*percent) + "%)";
    return text;
}

// " 2회(6/1, 6/3)": how many sessions, and the dates of the latest of them.
std::string too_few_text(const std::vector<LocalDateTime>& starts) {
    std::string text = " " + format_count(static_cast<long long>(starts.size())) + "회(";
    const std::size_t from = starts.size() > LISTED_TOO_FEW ? starts.size() - LISTED_TOO_FEW : 0;
    if (from > 0) text += "… ";
    for (std::size_t i = from; i < starts.size(); ++i) {
        if (i > from) text += ", ";
        text += short_date(starts[i].date);
    }
    return text + ")";
}

}  // namespace

void write_page_head(std::string& out, const std::string& title, std::string_view extra_style) {
    out += "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n";
    // The page needs nothing from anywhere: no script, no fetch, styles only inline.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<title>" + html_escape(title) + "</title>\n<style>";
    out += STYLE;
    out += extra_style;
    out += "</style>\n</head>\n<body>\n";
}

namespace {

void write_tiles(std::string& out, const ProgressSummary& summary) {
    out += "<div class=\"tiles\">\n";
    out += "<div class=\"tile\"><span class=\"label\">게임을 한 횟수</span><span class=\"value\">" +
           format_count(summary.session_count) + "회</span><span class=\"note\">끝까지 함 " +
           format_count(summary.completed_sessions) + " · 중간에 멈춤 " +
           format_count(summary.stopped_sessions) + "</span></div>\n";
    out += "<div class=\"tile\"><span class=\"label\">모두 합한 시간</span><span class=\"value\">" +
           format_duration(summary.total_seconds) + "</span><span class=\"note\">한 회 평균 " +
           format_duration(summary.total_seconds / std::max<long long>(1, summary.session_count)) +
           "</span></div>\n";
    out += "<div class=\"tile\"><span class=\"label\">전체 정답률</span><span class=\"value\">";
    auto overall = accuracy_percent(summary.total_correct, summary.total_answers);
    out += overall ? std::to_string(*overall) + "%" : std::string("—");
    out += "</span><span class=\"note\">답 " + format_count(summary.total_answers) + "개 중 " +
           format_count(summary.total_correct) + "개 맞힘</span></div>\n";
    out += "</div>\n";
}

// Share of right answers per session, the latest CHART_SESSIONS sessions that have answers.
// `compact`: a lower chart, leaving room for the answers' figures.
void write_accuracy_chart(std::string& out, const ProgressSummary& summary, bool compact) {
    std::vector<const SessionRecord*> points;
    for (const SessionRecord& session : summary.latest_plotted) points.push_back(&session);
    const long long without_answers = summary.unanswered_among_plotted;
    const std::vector<LocalDateTime>& too_few = summary.too_few_among_plotted;

    out += "<section class=\"accuracy\">\n<h2>세션별 정답률";
    if (points.empty()) {
        out += "</h2>\n<p>";
        const std::string least = std::to_string(MIN_PLOTTED_ANSWERS);
        out += too_few.empty()
                   ? "아직 답을 고른 세션이 없습니다."
                   : "답을 " + least + "개 이상 고른 세션이 아직 없습니다. 답이 " + least +
                         "개가 안 되는 세션" + too_few_text(too_few) + "은 점을 찍지 않았습니다.";
        out += "</p>\n</section>\n";
        return;
    }
    out += "<span class=\"hint\">최근 " + std::to_string(points.size()) +
           "회, 왼쪽이 먼저 · 정답률 = 맞힌 답 ÷ 고른 답";
    if (without_answers > 0) {
        out += " · 답을 하나도 고르지 않은 세션 " + std::to_string(without_answers) +
               "회는 빠졌습니다";
    }
    if (!too_few.empty()) {
        out += " · 답이 " + std::to_string(MIN_PLOTTED_ANSWERS) +
               "개가 안 되어 점을 찍지 않은 세션" + too_few_text(too_few);
    }
    out += "</span></h2>\n";
    constexpr double WIDTH = 760, LEFT = 84, RIGHT = 736, TOP = 30;
    const double HEIGHT = compact ? 124 : 212;
    const double BOTTOM = HEIGHT - 34;
    auto x_at = [&](std::size_t i) {
        if (points.size() == 1) return (LEFT + RIGHT) / 2;
        return LEFT +
               (RIGHT - LEFT) * static_cast<double>(i) / static_cast<double>(points.size() - 1);
    };
    auto y_at = [&](int percent) { return BOTTOM - (BOTTOM - TOP) * percent / 100.0; };

    out += "<svg viewBox=\"0 0 " + number(WIDTH) + " " + number(HEIGHT) +
           "\" role=\"img\" aria-label=\"최근 " + std::to_string(points.size()) +
           "회 세션의 정답률 꺾은선 그래프\" font-family=\"inherit\">\n";
    for (int percent = 0; percent <= 100; percent += 25) {
        std::string y = number(y_at(percent));
        out += "<line x1=\"" + number(LEFT - 8) + "\" y1=\"" + y + "\" x2=\"" + number(RIGHT + 8) +
               "\" y2=\"" + y + "\" stroke=\"" + COLOR_GRID + "\" stroke-width=\"1\"/>\n";
        if (percent % 50 == 0) {
            out += "<text x=\"" + number(LEFT - 28) + "\" y=\"" + number(y_at(percent) + 5) +
                   "\" text-anchor=\"end\" font-size=\"15\" fill=\"" + COLOR_MUTED + "\">" +
                   std::to_string(percent) + "%</text>\n";
        }
    }
    std::string polyline;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) polyline += ' ';
        polyline += number(x_at(i)) + "," + number(y_at(*accuracy_percent(*points[i])));
    }
    out += "<polyline points=\"" + polyline + "\" fill=\"none\" stroke=\"" + COLOR_LINE +
           "\" stroke-width=\"3\"/>\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        int percent = *accuracy_percent(*points[i]);
        std::string x = number(x_at(i));
        out += "<circle cx=\"" + x + "\" cy=\"" + number(y_at(percent)) + "\" r=\"6\" fill=\"" +
               COLOR_LINE + "\"/>\n";
        out += "<text x=\"" + x + "\" y=\"" + number(y_at(percent) - 12) +
               "\" text-anchor=\"middle\" font-size=\"17\" font-weight=\"700\" fill=\"" +
               COLOR_TEXT + "\">" + std::to_string(percent) + "%</text>\n";
        out += "<text x=\"" + x + "\" y=\"" + number(BOTTOM + 26) +
               "\" text-anchor=\"middle\" font-size=\"16\" fill=\"" + COLOR_MUTED + "\">" +
               short_date(points[i]->started_at.date) + "</text>\n";
    }
    out += "</svg>\n</section>\n";
}

// Total play time per week, the latest CHART_WEEKS weeks, empty weeks included.
void write_weeks_chart(std::string& out, const ProgressSummary& summary, bool compact) {
    const std::vector<WeekTotal>& weeks = summary.weeks;
    out +=
        "<section class=\"weeks\">\n<h2>주별 게임 시간<span class=\"hint\">날짜는 그 주(월~일)의 "
        "월요일";
    if (static_cast<long long>(weeks.size()) < summary.week_span) {
        out += ", 최근 " + std::to_string(weeks.size()) + "주";
    }
    out += "</span></h2>\n";
    long long largest = 1;
    for (const WeekTotal& week : weeks) largest = std::max(largest, week.seconds);

    // Room above the tallest bar for a two-line label.
    constexpr double WIDTH = 440, LEFT = 6, RIGHT = 434, TOP = 48;
    const double HEIGHT = compact ? 176 : 226;
    const double BOTTOM = HEIGHT - 34;
    constexpr double LINE = 17;
    double slot = (RIGHT - LEFT) / static_cast<double>(std::max<std::size_t>(weeks.size(), 1));
    double bar = std::min(slot * 0.62, 70.0);
    out += "<svg viewBox=\"0 0 " + number(WIDTH) + " " + number(HEIGHT) +
           "\" role=\"img\" aria-label=\"주별 게임 시간 막대 그래프\" font-family=\"inherit\">\n";
    out += "<line x1=\"" + number(LEFT) + "\" y1=\"" + number(BOTTOM) + "\" x2=\"" + number(RIGHT) +
           "\" y2=\"" + number(BOTTOM) + "\" stroke=\"" + COLOR_MUTED +
           "\" stroke-width=\"1.5\"/>\n";
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        double center = LEFT + slot * (static_cast<double>(i) + 0.5);
        double height =
            (BOTTOM - TOP) * static_cast<double>(weeks[i].seconds) / static_cast<double>(largest);
        out += "<rect x=\"" + number(center - bar / 2) + "\" y=\"" + number(BOTTOM - height) +
               "\" width=\"" + number(bar) + "\" height=\"" + number(height) + "\" fill=\"" +
               COLOR_BAR + "\"/>\n";
        // "6시간 38분" is wider than a bar: hours and minutes go on two lines.
        std::string label = format_minutes(weeks[i].seconds);
        std::size_t space = label.find(' ');
        double baseline = BOTTOM - height - 8;
        out += "<text x=\"" + number(center) + "\" y=\"" +
               number(space == std::string::npos ? baseline : baseline - LINE) +
               "\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"700\" fill=\"" +
               COLOR_TEXT + "\">";
        if (space == std::string::npos) {
            out += label;
        } else {
            out += "<tspan x=\"" + number(center) + "\">" + label.substr(0, space) +
                   "</tspan><tspan x=\"" + number(center) + "\" dy=\"" + number(LINE) + "\">" +
                   label.substr(space + 1) + "</tspan>";
        }
        out += "</text>\n";
        out += "<text x=\"" + number(center) + "\" y=\"" + number(BOTTOM + 24) +
               "\" text-anchor=\"middle\" font-size=\"15\" fill=\"" + COLOR_MUTED + "\">" +
               short_date(weeks[i].monday) + "</text>\n";
    }
    out += "</svg>\n</section>\n";
}

// A small line chart of one figure per session, oldest on the left; sessions without a value
// get no point and no line through them.
struct TrendPoint {
    CalendarDate date;
    std::optional<double> value;
    std::string label;
};

void write_small_trend(std::string& out, const std::string& label,
                       const std::vector<TrendPoint>& points, double top_value,
                       const std::string& top_label) {
    constexpr double WIDTH = 440, HEIGHT = 124;
    constexpr double LEFT = 54, RIGHT = 418, TOP = 22, BOTTOM = 94;
    auto x_at = [&](std::size_t i) {
        if (points.size() == 1) return (LEFT + RIGHT) / 2;
        return LEFT +
               (RIGHT - LEFT) * static_cast<double>(i) / static_cast<double>(points.size() - 1);
    };
    auto y_at = [&](double value) { return BOTTOM - (BOTTOM - TOP) * value / top_value; };
    out += "<svg viewBox=\"0 0 " + number(WIDTH) + " " + number(HEIGHT) +
           "\" role=\"img\" aria-label=\"" + html_escape(label) + "\" font-family=\"inherit\">\n";
    for (double value : {0.0, top_value}) {
        const std::string y = number(y_at(value));
        out += "<line x1=\"" + number(LEFT - 6) + "\" y1=\"" + y + "\" x2=\"" + number(RIGHT + 6) +
               "\" y2=\"" + y + "\" stroke=\"" + COLOR_GRID + "\" stroke-width=\"1\"/>\n";
        out += "<text x=\"" + number(LEFT - 12) + "\" y=\"" + number(y_at(value) + 5) +
               "\" text-anchor=\"end\" font-size=\"14\" fill=\"" + COLOR_MUTED + "\">" +
               (value == 0.0 ? std::string("0") : top_label) + "</text>\n";
    }
    std::string polyline;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].value) {
            if (!polyline.empty()) {
                out += "<polyline points=\"" + polyline + "\" fill=\"none\" stroke=\"" +
                       COLOR_LINE + "\" stroke-width=\"3\"/>\n";
            }
            polyline.clear();
            continue;
        }
        if (!polyline.empty()) polyline += ' ';
        polyline += number(x_at(i)) + "," + number(y_at(*points[i].value));
    }
    if (!polyline.empty()) {
        out += "<polyline points=\"" + polyline + "\" fill=\"none\" stroke=\"" + COLOR_LINE +
               "\" stroke-width=\"3\"/>\n";
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string x = number(x_at(i));
        if (points[i].value) {
            const double y = y_at(*points[i].value);
            out += "<circle cx=\"" + x + "\" cy=\"" + number(y) + "\" r=\"5\" fill=\"" +
                   COLOR_LINE + "\"/>\n";
            out += "<text x=\"" + x + "\" y=\"" + number(y - 10) +
                   "\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"700\" fill=\"" +
                   COLOR_TEXT + "\">" + points[i].label + "</text>\n";
        }
        out += "<text x=\"" + x + "\" y=\"" + number(BOTTOM + 20) +
               "\" text-anchor=\"middle\" font-size=\"13\" fill=\"" + COLOR_MUTED + "\">" +
               short_date(points[i].date) + "</text>\n";
    }
    out += "</svg>\n";
}

// The figures only the answer log can give: how far, the literal reading, time, what was missed.
void write_answers(std::string& out, const AnswerSummary& answers, const AnswerTexts& texts) {
    out += "<section class=\"answers\">\n<h2>답 하나하나로 본 모습<span class=\"hint\">답 " +
           format_count(answers.answers) + "개, 세션 " + format_count(answers.sessions) + "회";
    if (!answers.too_few.empty()) {
        std::vector<LocalDateTime> starts;
        for (const SessionAnswers& session : answers.too_few) starts.push_back(session.started_at);
        out += " · 답이 " + std::to_string(MIN_PLOTTED_ANSWERS) +
               "개가 안 되어 점을 찍지 않은 세션" + too_few_text(starts);
    }
    out += "</span></h2>\n";
    // How far, and each question kind's share of right answers, on one line.
    out += "<p class=\"facts\"><strong>가장 멀리 간 단계 " + std::to_string(answers.highest_level) +
           "단계</strong>";
    if (answers.latest) {
        out += " (가장 최근 세션 " + std::to_string(answers.latest->highest_level) + "단계)";
    }
    for (const KindTally& kind : answers.kinds) {
        auto percent = percent_of(kind.correct, kind.answers);
        out += " · " + html_escape(kind.label) + " <strong>" +
               (percent ? std::to_string(*percent) + "%" : std::string("—")) + "</strong> (" +
               format_count(kind.answers) + "개 중 " + format_count(kind.correct) + "개)";
    }
    out += "</p>\n";

    const bool literal = !texts.literal_kind.empty() && answers.figurative > 0;
    if (literal) {
        const long long wrong = answers.literal + answers.other_wrong;
        out += "<p class=\"literal\">뜻을 묻는 문제 " + format_count(answers.figurative) +
               "개 가운데 " + html_escape(texts.literal_name) + "를 고른 답은 " +
               format_count(answers.literal) + "개(" +
               std::to_string(*percent_of(answers.literal, answers.figurative)) +
               "%), 그 밖의 틀린 답은 " + format_count(answers.other_wrong) + "개(" +
               std::to_string(*percent_of(answers.other_wrong, answers.figurative)) + "%)";
        if (wrong > 0) {
            out += "로, 틀린 답 " + format_count(wrong) + "개 중 " +
                   std::to_string(*percent_of(answers.literal, wrong)) + "%가 " +
                   html_escape(texts.literal_name) + "입니다. ";
        } else {
            out += "입니다. ";
        }
        out += html_escape(texts.literal_sentence) + "</p>\n";
    }

    out += "<div class=\"pair\">\n";
    const std::string least = std::to_string(MIN_PLOTTED_ANSWERS);
    if (literal) {
        std::vector<TrendPoint> points;
        for (const SessionAnswers& session : answers.trend) {
            TrendPoint point{session.started_at.date, std::nullopt, ""};
            if (session.figurative >= MIN_PLOTTED_ANSWERS) {
                const int percent = *percent_of(session.literal, session.figurative);
                point.value = percent;
                point.label = std::to_string(percent);
            }
            points.push_back(point);
        }
        out += "<section>\n<h3>" + html_escape(texts.literal_name) +
               "를 고른 비율 (%)<span class=\"hint\">뜻 문제 " + least + "개 이상</span></h3>\n";
        write_small_trend(out, "세션별 " + texts.literal_name + "를 고른 비율 꺾은선 그래프",
                          points, 100, "100%");
        out += "</section>\n";
    }
    {
        std::vector<TrendPoint> points;
        long long longest = 0;
        for (const SessionAnswers& session : answers.trend) {
            longest = std::max(longest, session.median_ms.value_or(0));
        }
        // The scale's top: the next whole 5 seconds above the slowest median.
        const long long top_seconds = std::max<long long>(5, (longest / 1000 / 5 + 1) * 5);
        for (const SessionAnswers& session : answers.trend) {
            std::string label = format_seconds_tenths(*session.median_ms);
            label.resize(label.size() - std::string("초").size());  // the heading says 초
            points.push_back(
                {session.started_at.date, static_cast<double>(*session.median_ms) / 1000.0, label});
        }
        out +=
            "<section>\n<h3>답하는 데 걸린 시간<span class=\"hint\">세션마다 "
            "가운데값</span></h3>\n";
        if (points.empty()) {
            out += "<p>답이 " + least + "개 이상인 세션이 아직 없습니다.</p>\n";
        } else {
            write_small_trend(out, "세션별 답하는 데 걸린 시간 꺾은선 그래프", points,
                              static_cast<double>(top_seconds), std::to_string(top_seconds) + "초");
        }
        out += "</section>\n</div>\n";
    }

    out += "</section>\n";
}

// The items missed most often, with what the game says they mean.
void write_missed(std::string& out, const AnswerSummary& answers, const AnswerTexts& texts) {
    if (!answers.most_missed.empty()) {
        out += "<h2>자주 틀린 " + html_escape(texts.item_name) + "</h2>\n<ul class=\"missed\">\n";
        for (const ItemTally& item : answers.most_missed) {
            out += "<li><strong>" + html_escape(item.item) + "</strong>";
            if (!item.note.empty()) out += " — " + html_escape(item.note);
            out += " <span class=\"count\">(" + format_count(item.asked) + "번 중 " +
                   format_count(item.missed) + "번 틀림)</span></li>\n";
        }
        out += "</ul>\n";
    }
}

void write_highlight(std::string& out, const char* heading,
                     const std::optional<SessionRecord>& session, const char* when_absent) {
    out += "<div class=\"highlight\">\n<h2>";
    out += heading;
    out += "</h2>\n";
    if (!session) {
        out += "<p>";
        out += when_absent;
        out += "</p>\n</div>\n";
        return;
    }
    out += "<p>" + date_with_weekday(session->started_at.date) + " " +
           hour_minute(session->started_at) + " · " + format_duration(session->duration_seconds) +
           "</p>\n";
    out += "<p>" + answers_text(*session) + " · " + status_text(session->status) + "</p>\n</div>\n";
}

void write_table(std::string& out, const ProgressSummary& summary, const AnswerSummary* by_answer) {
    bool has_problems = summary.skipped_rows > 0 || !summary.other_games.empty();
    std::size_t limit = has_problems ? TABLE_SESSIONS_WITH_PROBLEMS : TABLE_SESSIONS;
    if (by_answer) limit = has_problems ? 0 : TABLE_SESSIONS_WITH_ANSWERS;
    if (limit == 0) return;  // the unread rows and the answers' figures fill the page
    std::size_t shown = std::min<std::size_t>(summary.latest_sessions.size(), limit);
    out += "<section class=\"sessions\">\n<h2>최근 세션";
    if (static_cast<long long>(shown) < summary.session_count) {
        out += " (전체 " + format_count(summary.session_count) + "회 중 " + std::to_string(shown) +
               "회)";
    }
    out +=
        "</h2>\n<table>\n<thead><tr><th>날짜</th><th>시작</th><th>걸린 시간</th><th>어떻게 "
        "끝났나</th>"
        "<th class=\"num\">정답 / 답</th><th class=\"num\">정답률</th>";
    if (by_answer) out += "<th class=\"num\">간 단계</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t n = 0; n < shown; ++n) {
        const SessionRecord& session =
            summary.latest_sessions[summary.latest_sessions.size() - 1 - n];
        auto percent = accuracy_percent(session);
        out += "<tr><td>" + date_with_weekday(session.started_at.date) + "</td><td>" +
               hour_minute(session.started_at) + "</td><td>" +
               format_duration(session.duration_seconds) + "</td><td>" +
               status_text(session.status) + "</td><td class=\"num\">" +
               format_count(session.correct_actions) + " / " + format_count(answers(session)) +
               "</td><td class=\"num\">" + (percent ? std::to_string(*percent) + "%" : "—") +
               "</td>";
        if (by_answer) {
            const SessionAnswers* figures = by_answer->session(session.started_at);
            out += "<td class=\"num\">" +
                   (figures ? std::to_string(figures->highest_level) + "단계" : std::string("—")) +
                   "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void write_problems(std::string& out, const ProgressSummary& summary,
                    const AnswerSummary* answers) {
    const bool answer_problems = answers && (answers->skipped_rows > 0 || answers->duplicates > 0);
    if (summary.skipped_rows == 0 && summary.other_games.empty() && summary.duplicate_rows == 0 &&
        !answer_problems) {
        return;
    }
    out += "<section class=\"problems\">\n";
    if (summary.skipped_rows > 0) {
        out += "<p><strong>읽지 못한 행 " + format_count(summary.skipped_rows) +
               "개</strong>는 넣지 않았습니다 (파일의 첫 줄이 1행).";
        for (const auto& [problem, rows] : summary.skipped) {
            out += "<br>" + row_problem_text(problem) + ": " + format_row_list(rows);
        }
        for (const LogRows& log : summary.skipped_by_log) {
            for (const auto& [problem, rows] : log.skipped) {
                out += "<br>" + html_escape(log.log) + " · " + row_problem_text(problem) + ": " +
                       format_row_list(rows);
            }
        }
        out += "</p>\n";
    }
    if (summary.duplicate_rows > 0) {
        out += "<p>여러 기록에 똑같이 들어 있는 세션 " + format_count(summary.duplicate_rows) +
               "행은 한 번만 셌습니다.</p>\n";
    }
    if (answer_problems) {
        out += "<p>";
        if (answers->skipped_rows > 0) {
            out += "<strong>답 기록에서 읽지 못한 행 " + format_count(answers->skipped_rows) +
                   "개</strong>는 넣지 않았습니다.";
            for (const auto& [problem, rows] : answers->skipped) {
                out += "<br>" + answer_problem_text(problem) + ": " + format_row_list(rows);
            }
        }
        if (answers->duplicates > 0) {
            if (answers->skipped_rows > 0) out += "<br>";
            out += "똑같이 두 번 들어 있는 답 " + format_count(answers->duplicates) +
                   "행은 한 번만 셌습니다.";
        }
        out += "</p>\n";
    }
    if (!summary.other_games.empty()) {
        long long rows = 0;
        for (const OtherGame& game : summary.other_games) rows += game.rows.count;
        out +=
            "<p><strong>다른 게임의 기록 " + format_count(rows) + "행</strong>은 넣지 않았습니다:";
        std::size_t shown = std::min<std::size_t>(summary.other_games.size(), LISTED_GAMES);
        for (std::size_t i = 0; i < shown; ++i) {
            const OtherGame& game = summary.other_games[i];
            out += std::string(i > 0 ? ";" : "") + " " + html_escape(game.game) + ": " +
                   format_row_list(game.rows);
        }
        if (shown < summary.other_games.size()) {
            out += "; 그 밖의 게임 " + std::to_string(summary.other_games.size() - shown) + "개";
        }
        out += "</p>\n";
    }
    out += "</section>\n";
}

}  // namespace

std::string format_duration(long long seconds) {
    seconds = std::max(0LL, seconds);
    long long hours = seconds / 3600;
    long long minutes = seconds % 3600 / 60;
    long long rest = seconds % 60;
    if (hours > 0) {
        return format_count(hours) + "시간" +
               (minutes > 0 ? " " + std::to_string(minutes) + "분" : "");
    }
    if (minutes > 0) {
        return std::to_string(minutes) + "분" + (rest > 0 ? " " + std::to_string(rest) + "초" : "");
    }
    return std::to_string(rest) + "초";
}

std::string format_minutes(long long seconds) {
    if (seconds > 0 && seconds < 60)
        return "1분 미만";  // "0분" over a visible bar would contradict it
    long long minutes = (std::max(0LL, seconds) + 30) / 60;
    if (minutes >= 60) {
        return format_count(minutes / 60) + "시간" +
               (minutes % 60 > 0 ? " " + std::to_string(minutes % 60) + "분" : "");
    }
    return std::to_string(minutes) + "분";
}

std::string format_count(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return value < 0 ? "-" + text : text;
}

std::string game_title(const std::string& game, const ReportIdentity& identity) {
    if (game == identity.game_key) return identity.title;
    return game + " 게임 기록";
}

std::string status_text(SessionStatus status) {
    return status == SessionStatus::Completed ? "끝까지 함" : "중간에 멈춤";
}

std::string row_problem_text(RowProblem problem) {
    switch (problem) {
        case RowProblem::MissingFields:
            return "칸이 모자람";
        case RowProblem::ExtraFields:
            return "칸이 남음";
        case RowProblem::EmptyGame:
            return "게임 이름이 비어 있음";
        case RowProblem::UnknownStatus:
            return "끝난 상태를 알 수 없음";
        case RowProblem::BadDate:
            return "날짜를 읽을 수 없음";
        case RowProblem::BadNumber:
            return "숫자 자리에 숫자가 아닌 값";
        case RowProblem::StrayQuote:
            return "따옴표가 짝이 맞지 않음";
        case RowProblem::TooLong:
            return "줄이 너무 김";
        case RowProblem::EndsBeforeStart:
            return "끝난 시각이 시작한 시각보다 앞섬";
        case RowProblem::DurationMismatch:
            return "걸린 시간이 시작·끝 시각과 맞지 않음";
        case RowProblem::StartsAfterNow:
            return "시작 시각이 보고서를 만든 때보다 늦음";
    }
    return "알 수 없는 문제";
}

std::string answer_problem_text(int problem) {
    if (problem == SECOND_ANSWER_PROBLEM) return "한 세션의 같은 문제에 다른 답이 또 있음";
    switch (static_cast<AnswerProblem>(problem)) {
        case AnswerProblem::MissingFields:
            return "칸이 모자람";
        case AnswerProblem::ExtraFields:
            return "칸이 남음";
        case AnswerProblem::EmptyValue:
            return "비어 있으면 안 되는 칸이 비어 있음";
        case AnswerProblem::BadDate:
            return "날짜를 읽을 수 없음";
        case AnswerProblem::BadNumber:
            return "숫자 자리에 맞지 않는 값";
        case AnswerProblem::StrayQuote:
            return "따옴표가 짝이 맞지 않음";
        case AnswerProblem::TooLong:
            return "줄이 너무 김";
        case AnswerProblem::AnsweredAfterNow:
            return "답한 시각이 보고서를 만든 때보다 늦음";
        case AnswerProblem::CorrectMismatch:
            return "맞았는지와 고른 답의 종류가 어긋남";
    }
    return "알 수 없는 문제";
}

std::string format_seconds_tenths(long long milliseconds) {
    // Rounded without adding first, so that the longest time a log can hold does not overflow.
    milliseconds = std::max(0LL, milliseconds);
    const long long tenths = milliseconds / 100 + (milliseconds % 100 >= 50 ? 1 : 0);
    return format_count(tenths / 10) + "." + std::to_string(tenths % 10) + "초";
}

std::string comparison_sentence(const Comparison& comparison) {
    if (comparison.trend == Trend::TooFew) {
        return "답을 고른 세션이 아직 " + std::to_string(comparison.sessions_with_answers) +
               "회라서 최근과 그 전을 견주기에는 이릅니다.";
    }
    std::string sentence = "최근 " + std::to_string(comparison.recent_sessions) + "회의 정답률은 " +
                           std::to_string(comparison.recent_percent) + "%로, 그 전 " +
                           format_count(comparison.earlier_sessions) + "회의 " +
                           std::to_string(comparison.earlier_percent) + "%";
    int difference = comparison.recent_percent - comparison.earlier_percent;
    switch (comparison.trend) {
        case Trend::Higher:
            return sentence + "보다 " + std::to_string(difference) + "%포인트 높습니다.";
        case Trend::Lower:
            return sentence + "보다 " + std::to_string(-difference) + "%포인트 낮습니다.";
        default:
            return sentence + "와 비슷합니다.";
    }
}

std::string format_row_list(const RowList& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.first.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(rows.first[i]);
    }
    text += "행";
    const long long more = rows.count - static_cast<long long>(rows.first.size());
    if (more > 0) text += " 외 " + format_count(more) + "개";
    return text;
}

std::string html_escape(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string missing_columns_reason(const std::vector<std::string>& columns) {
    std::string reason = "머리글 줄에 없는 칸:";
    for (const std::string& column : columns) reason += " " + column;
    return reason;
}

std::string render_html_report(const ProgressSummary& summary, const ReportContext& context,
                               const AnswerSummary* answers, long long logs_without_answers,
                               const std::vector<LeftOutLog>& left_out) {
    std::string out;
    out.reserve(24 * 1024);
    std::string title = game_title(summary.game, context.identity);
    if (!context.player_name.empty()) title = context.player_name + " 님의 " + title;
    write_page_head(out, title);

    out += "<header>\n<h1>" + html_escape(title) + "</h1>\n<p class=\"sub\">";
    if (summary.session_count > 0) {
        out += iso_date(summary.first_date) + " ~ " + iso_date(summary.last_date) + "에 한 게임";
    }
    out += "</p>\n</header>\n";

    write_tiles(out, summary);
    out += "<p class=\"comparison\">" + comparison_sentence(summary.comparison) + "</p>\n";
    if (logs_without_answers > 0) {
        out += "<p class=\"older\">";
        out += answers ? "기록 " + format_count(logs_without_answers) +
                             "개에는 답 하나하나의 기록이 없어, 아래 '답 하나하나로 본 모습'에는 "
                             "그 기록이 들어 있지 않습니다."
                       : std::string(
                             "간 단계, 고른 답의 종류, 답하는 데 걸린 시간은 앞으로 하는 게임부터 "
                             "보입니다.");
        out += "</p>\n";
    }
    for (const LeftOutLog& log : left_out) {
        const bool sessions = log.kind == LeftOutLog::Kind::Sessions;
        out +=
            std::string("<p class=\"older\"><strong>") +
            (sessions ? "세션 기록 파일을 읽지 않았습니다 (" : "답 기록 파일을 읽지 못했습니다 (") +
            html_escape(log.reason) + "): " + html_escape(log.name) + "</strong><br>";
        if (sessions) {
            out += "이 파일의 세션은 보고서에 들어 있지 않습니다.";
        } else if (answers) {
            out += "아래 '답 하나하나로 본 모습'에는 이 파일의 답이 들어 있지 않습니다.";
        } else {
            out += "그래서 간 단계, 고른 답의 종류, 답하는 데 걸린 시간은 이 보고서에 없습니다.";
        }
        out += "</p>\n";
    }
    write_accuracy_chart(out, summary, answers != nullptr);
    if (answers) write_answers(out, *answers, context.identity.answers);

    out += "<div class=\"pair\">\n";
    write_weeks_chart(out, summary, answers != nullptr);
    out += "<section class=\"highlights\">\n";
    // With the answers' figures the two sessions give way to the proverbs missed most (the latest
    // session leads the table below).
    if (answers) {
        write_missed(out, *answers, context.identity.answers);
    } else {
        write_highlight(out, "정답률이 가장 높았던 세션", summary.best,
                        "답을 고른 세션이 없습니다.");
        write_highlight(out, "가장 최근 세션", summary.latest, "세션이 없습니다.");
    }
    out += "</section>\n</div>\n";

    write_table(out, summary, answers);
    write_problems(out, summary, answers);

    out += "<footer>\n<p>";
    out += NOT_A_DIAGNOSIS;
    out += "</p>\n";
    out += "<p>기록 파일: " + html_escape(context.source_name) +
           " · 만든 때: " + iso_date(context.generated_at.date) + " " +
           hour_minute(context.generated_at) + "</p>\n";
    out += "</footer>\n</body>\n</html>\n";
    return out;
}

}  // namespace karubin::report
