// The centre overview's figures, gathered per player from the same readers the report uses, and
// its page: one table, a row per player. Names come from whoever typed them and are escaped.
#include "report/centre_overview.h"

#include <algorithm>
#include <set>

#include "report/answer_log_reader.h"
#include "report/answer_summary.h"
#include "report/session_log_reader.h"

namespace karubin::report {

namespace {

constexpr long DAYS_PER_WEEK = 7;

constexpr const char* OVERVIEW_STYLE = R"css(
.overview, .how { word-break: keep-all; }
.overview th, .overview td { vertical-align: top; padding: 0.3rem 0.4rem; }
.overview tbody tr { break-inside: avoid; }
.overview .who { overflow-wrap: anywhere; }
.overview .value { display: block; font-size: 1.1rem; font-weight: 700; white-space: nowrap; }
.overview .note { display: block; font-size: 0.85rem; font-weight: 400; color: #404040; }
.overview .none { color: #404040; }
.mark { display: inline-block; font-size: 0.8rem; font-weight: 400; border: 1px solid #8a6d2f;
        border-radius: 6px; padding: 0 0.3rem; margin-left: 0.3rem; }
.how { font-size: 0.85rem; color: #404040; margin: 0.5rem 0 0.6rem 0; }
.problems { margin: 0.6rem 0; }
.problems ul { margin: 0; padding-left: 1.2rem; }
)css";

class SessionPass : public RowSink {
public:
    SessionPass(const std::string& game, long this_monday, PlayerOverview& row)
        : m_game(game), m_this_monday(this_monday), m_row(row) {}

    void session(const SessionRecord& record) override {
        if (record.game != m_game) return;
        ++m_row.sessions;
        if (!m_row.last_played || record.started_at > *m_row.last_played) {
            m_row.last_played = record.started_at;
        }
        PeriodFigures* period = period_of(m_this_monday, record.started_at.date, m_row);
        if (!period) return;
        ++period->sessions;
        period->answers += answers(record);
        period->correct += record.correct_actions;
        starts.push_back(record.started_at);
    }
    void skipped(const SkippedRow& /*row*/) override { ++m_row.unread_rows; }

    // The period a session of that date falls in: this week, the weeks before, or none.
    static PeriodFigures* period_of(long this_monday, const CalendarDate& date,
                                    PlayerOverview& row) {
        const long day = days_since_epoch(date);
        if (day >= this_monday) return &row.this_week;
        if (day >= this_monday - DAYS_PER_WEEK * EARLIER_WEEKS) return &row.earlier;
        return nullptr;
    }

    std::vector<LocalDateTime> starts;  // of the sessions in either period

private:
    const std::string& m_game;
    long m_this_monday;
    PlayerOverview& m_row;
};

class AnswerPass : public AnswerSink {
public:
    AnswerPass(const std::string& game, const AnswerTexts& texts) : builder(game, texts) {}
    void answer(const AnswerRecord& record) override { builder.add(record); }
    void skipped(const SkippedAnswer& row) override { builder.skipped(row); }

    AnswerSummaryBuilder builder;
};

ShareTrend share_trend(long long part_now, long long whole_now, long long part_before,
                       long long whole_before) {
    ShareTrend share;
    if (whole_now >= MIN_PLOTTED_ANSWERS) share.this_week = percent_of(part_now, whole_now);
    if (whole_before >= MIN_PLOTTED_ANSWERS) share.earlier = percent_of(part_before, whole_before);
    if (share.this_week && share.earlier) {
        const int difference = *share.this_week - *share.earlier;
        if (difference >= SIMILAR_MARGIN_POINTS) {
            share.trend = Trend::Higher;
        } else if (difference <= -SIMILAR_MARGIN_POINTS) {
            share.trend = Trend::Lower;
        } else {
            share.trend = Trend::Similar;
        }
    }
    return share;
}

std::string weeks_before_text() {
    return "지난 " + std::to_string(EARLIER_WEEKS) + "주";
}

// A share's cell: this week's figure, and beneath it how it stands against the weeks before.
// `whole_now`, `whole_before`: what the shares rest on (answers, or meaning questions).
void write_share_cell(std::string& out, const ShareTrend& share, long long whole_now,
                      long long whole_before) {
    const std::string least = std::to_string(MIN_PLOTTED_ANSWERS);
    const std::string before = weeks_before_text();
    out += "<td><span class=\"value\">";
    out += share.this_week ? std::to_string(*share.this_week) + "%" : std::string("—");
    out += "</span><span class=\"note\">";
    if (whole_now == 0 && whole_before == 0) {
        out += "이번 주와 " + before + "에는 답한 기록 없음</span></td>\n";
        return;
    }
    if (!share.this_week) {
        out += whole_now == 0 ? "이번 주에는 답한 기록 없음"
                              : "이번 주에는 답이 " + least + "개가 안 됨";
        out += " · ";
    }
    if (!share.earlier) {
        out += before +
               (whole_before == 0 ? "에는 답한 기록 없음" : "에는 답이 " + least + "개가 안 됨");
    } else {
        const std::string earlier = before + " " + std::to_string(*share.earlier) + "%";
        switch (share.trend) {
            case Trend::Higher:
                out += earlier + "보다 높음";
                break;
            case Trend::Lower:
                out += earlier + "보다 낮음";
                break;
            case Trend::Similar:
                out += earlier + "와 비슷함";
                break;
            case Trend::TooFew:
                out += earlier;
                break;
        }
    }
    out += "</span></td>\n";
}

// "2" or "1.3": sessions a week, to the tenth, rounded half up.
std::string per_week_text(long long sessions) {
    const long long tenths = (sessions * 20 + EARLIER_WEEKS) / (2 * EARLIER_WEEKS);
    std::string text = format_count(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += std::to_string(tenths % 10);
    }
    return text;
}

std::string days_ago_text(const CalendarDate& day, const CalendarDate& today) {
    const long days = days_since_epoch(today) - days_since_epoch(day);
    if (days <= 0) return "오늘";
    if (days == 1) return "어제";
    return format_count(days) + "일 전";
}

std::string row_heading(const OverviewEntry& entry) {
    switch (entry.kind) {
        case OverviewRowKind::Player:
            return html_escape(entry.name);
        case OverviewRowKind::Removed:
            return html_escape(entry.name) + "<span class=\"mark\">명단에서 뺀 분</span>";
        case OverviewRowKind::Unlisted:
            return html_escape(entry.id) + "<span class=\"mark\">명단에 없는 기록</span>";
        case OverviewRowKind::BeforeList:
            return "명단을 만들기 전 기록";
    }
    return {};
}

// Where a row's records are, under the heading: the folder, or the log folder itself.
std::string row_place(const OverviewEntry& entry) {
    if (entry.kind == OverviewRowKind::BeforeList) return "기록 폴더 바로 아래의 기록";
    return "기록 폴더 " + html_escape(entry.id);
}

void write_row(std::string& out, const PlayerOverview& row, const ReportContext& context,
               bool literal_column) {
    out += "<tr>\n<th scope=\"row\" class=\"who\">" + row_heading(row.entry) +
           "<span class=\"note\">" + row_place(row.entry) + "</span></th>\n";
    const int columns = literal_column ? 4 : 3;
    if (!row.problem.empty() || row.sessions == 0) {
        out += "<td colspan=\"" + std::to_string(columns) + "\" class=\"none\">";
        out += row.problem.empty() ? std::string("아직 게임 기록이 없습니다.")
                                   : html_escape(row.problem);
        out += "</td>\n</tr>\n";
        return;
    }
    const LocalDateTime& last = *row.last_played;
    out += "<td><span class=\"value\">" + iso_date(last.date) + " (" + korean_weekday(last.date) +
           ")</span><span class=\"note\">" + hour_minute(last) + " · " +
           days_ago_text(last.date, context.generated_at.date) + "</span></td>\n";

    out += "<td><span class=\"value\">" + format_count(row.this_week.sessions) +
           "회</span><span class=\"note\">" + weeks_before_text() + " " +
           format_count(row.earlier.sessions) + "회";
    if (row.earlier.sessions > 0) out += "(주 평균 " + per_week_text(row.earlier.sessions) + "회)";
    out += "</span></td>\n";

    write_share_cell(out, row.accuracy(), row.this_week.answers, row.earlier.answers);
    if (literal_column) {
        if (row.has_answer_log) {
            write_share_cell(out, row.literal_share(), row.this_week.figurative,
                             row.earlier.figurative);
        } else if (!row.answer_log_problem.empty()) {
            out +=
                "<td><span class=\"value\">—</span><span class=\"note\">답 기록을 읽지 "
                "못함</span></td>\n";
        } else {
            out +=
                "<td><span class=\"value\">—</span><span class=\"note\">답 하나하나의 기록이 "
                "없음</span></td>\n";
        }
    }
    out += "</tr>\n";
}

void write_problems(std::string& out, const CentreOverview& overview) {
    std::vector<std::string> lines;
    if (overview.players_file_damaged) {
        lines.push_back(
            "명단 파일(" + std::string(family::PLAYERS_FILE_NAME) +
            ")에 알아볼 수 없는 부분이 있어, 알아본 분만 이름으로 보여 드립니다. 명단에 없는 기록 "
            "폴더는 폴더 이름으로 보여 드립니다.");
        for (const std::string& warning : overview.players_file_warnings) {
            lines.push_back(html_escape(warning));
        }
    }
    for (const PlayerOverview& row : overview.rows) {
        const std::string who =
            row.entry.kind == OverviewRowKind::BeforeList ? std::string("명단을 만들기 전 기록")
            : row.entry.kind == OverviewRowKind::Unlisted ? html_escape(row.entry.id)
                                                          : html_escape(row.entry.name);
        if (row.unread_rows > 0) {
            lines.push_back(who + ": 읽지 못한 행 " + format_count(row.unread_rows) +
                            "개는 넣지 않았습니다 (그 기록의 보고서에 자세히 적혀 있습니다).");
        }
        if (!row.answer_log_problem.empty()) {
            lines.push_back(who + ": 답 기록 파일을 읽지 못했습니다 (" +
                            html_escape(row.answer_log_problem) + "). 그 답은 넣지 않았습니다.");
        }
    }
    if (lines.empty()) return;
    out += "<section class=\"problems\">\n<h2>읽지 못한 것</h2>\n<ul>\n";
    for (const std::string& line : lines) out += "<li>" + line + "</li>\n";
    out += "</ul>\n</section>\n";
}

}  // namespace

ShareTrend PlayerOverview::accuracy() const {
    return share_trend(this_week.correct, this_week.answers, earlier.correct, earlier.answers);
}

ShareTrend PlayerOverview::literal_share() const {
    return share_trend(this_week.literal, this_week.figurative, earlier.literal,
                       earlier.figurative);
}

std::vector<OverviewEntry> overview_entries(const std::vector<family::Player>& players,
                                            const std::vector<std::string>& folders,
                                            bool records_before_list) {
    std::vector<OverviewEntry> entries;
    std::set<std::string> named;
    for (const bool removed : {false, true}) {
        for (const family::Player& player : players) {
            if (player.removed != removed || !named.insert(player.id).second) continue;
            entries.push_back({removed ? OverviewRowKind::Removed : OverviewRowKind::Player,
                               player.id, player.name});
        }
    }
    std::vector<std::string> unlisted;
    for (const std::string& folder : folders) {
        if (family::is_player_id(folder) && !named.count(folder)) unlisted.push_back(folder);
    }
    // By the id's number: "p10000" comes after "p9999".
    std::sort(unlisted.begin(), unlisted.end(), [](const std::string& a, const std::string& b) {
        return std::pair(a.size(), a) < std::pair(b.size(), b);
    });
    unlisted.erase(std::unique(unlisted.begin(), unlisted.end()), unlisted.end());
    for (const std::string& id : unlisted) entries.push_back({OverviewRowKind::Unlisted, id, {}});
    if (records_before_list) entries.push_back({OverviewRowKind::BeforeList, {}, {}});
    return entries;
}

PlayerOverview gather_player_overview(const OverviewEntry& entry, LogSource* records,
                                      const std::string& game, const ReportIdentity& identity,
                                      const LocalDateTime& now) {
    PlayerOverview row;
    row.entry = entry;
    if (!records) return row;
    const long this_monday = days_since_epoch(week_start(now.date));
    SessionPass sessions(game, this_monday, row);
    SessionLogReader reader(now, sessions);
    records->read(reader);
    const LogOverview& log = reader.finish();
    if (log.problem == LogProblem::MissingColumns) {
        row = PlayerOverview{};
        row.entry = entry;
        row.problem = "세션 기록 파일이 아닌 것 같아 읽지 않았습니다.";
        row.problem_reason = missing_columns_reason(log.missing_columns);
        return row;
    }
    if (row.sessions == 0) return row;

    // An answer log that cannot be read leaves its share blank, never "no answer log", and the
    // rows it handed over before failing are not counted.
    AnswerPass answers(game, identity.answers);
    AnswerLogReader answer_reader(now, identity.answers.correct_kind, answers);
    const AnswerLogReading reading = records->read_answers(answer_reader);
    if (!reading.present) return row;
    if (!reading.failure.empty()) {
        row.answer_log_problem = reading.failure;
        return row;
    }
    if (const AnswerLogOverview& answer_log = answer_reader.finish();
        answer_log.problem == AnswerLogProblem::MissingColumns) {
        row.answer_log_problem = missing_columns_reason(answer_log.missing_columns);
        return row;
    }
    row.has_answer_log = true;
    const AnswerSummary summary = answers.builder.finish(sessions.starts);
    row.unread_rows += summary.skipped_rows;
    for (const SessionAnswers& session : summary.listed) {
        PeriodFigures* period = SessionPass::period_of(this_monday, session.started_at.date, row);
        if (!period) continue;
        period->figurative += session.figurative;
        period->literal += session.literal;
    }
    return row;
}

std::string render_centre_overview(const CentreOverview& overview, const ReportContext& context) {
    std::string out;
    out.reserve(8 * 1024 + 1024 * overview.rows.size());
    const std::string title = context.identity.title + " 한눈에 보기";
    write_page_head(out, title, OVERVIEW_STYLE);

    const CalendarDate& monday = overview.this_monday;
    const long monday_day = days_since_epoch(monday);
    const CalendarDate earlier_from = date_from_days(monday_day - DAYS_PER_WEEK * EARLIER_WEEKS);
    const CalendarDate earlier_to = date_from_days(monday_day - 1);
    out += "<header>\n<h1>" + html_escape(title) +
           "</h1>\n<p class=\"sub\">이번 주: " + iso_date(monday) + " (월) ~ " +
           iso_date(context.generated_at.date) + " (" + korean_weekday(context.generated_at.date) +
           ") · " + weeks_before_text() + ": " + iso_date(earlier_from) + " ~ " +
           iso_date(earlier_to) + "</p>\n</header>\n";

    const AnswerTexts& texts = context.identity.answers;
    const bool literal_column = !texts.literal_kind.empty();
    const std::string least = std::to_string(MIN_PLOTTED_ANSWERS);
    out += "<p class=\"how\">정답률은 고른 답 가운데 맞힌 답의 비율입니다";
    if (literal_column) {
        out += ". " + html_escape(texts.literal_name) + "를 고른 비율은 뜻을 묻는 문제 가운데 " +
               html_escape(texts.literal_name) + "를 고른 답의 비율입니다";
    }
    out += ". 비율은 답이 " + least + "개 이상일 때만 적고, " + weeks_before_text() +
           "와의 차이가 " + std::to_string(SIMILAR_MARGIN_POINTS) +
           "%포인트보다 작으면 '비슷함'으로 적습니다.</p>\n";

    out +=
        "<table class=\"overview\">\n<thead>\n<tr><th scope=\"col\">이름</th>"
        "<th scope=\"col\">마지막으로 한 날</th><th scope=\"col\">이번 주에 한 횟수</th>"
        "<th scope=\"col\">이번 주 정답률</th>";
    if (literal_column) {
        out += "<th scope=\"col\">이번 주 " + html_escape(texts.literal_name) + "를 고른 비율</th>";
    }
    out += "</tr>\n</thead>\n<tbody>\n";
    for (const PlayerOverview& row : overview.rows) write_row(out, row, context, literal_column);
    out += "</tbody>\n</table>\n";
    if (overview.rows.empty()) out += "<p class=\"how\">명단에 아무도 없습니다.</p>\n";

    write_problems(out, overview);

    out += "<footer>\n<p>";
    out += NOT_A_DIAGNOSIS;
    out += "</p>\n<p>기록 폴더: " + html_escape(context.source_name) +
           " · 만든 때: " + iso_date(context.generated_at.date) + " " +
           hour_minute(context.generated_at) + "</p>\n";
    out += "</footer>\n</body>\n</html>\n";
    return out;
}

std::string centre_overview_from_texts(std::string_view players_text,
                                       const std::vector<PlayerLogTexts>& logs,
                                       const ReportContext& context) {
    const family::PlayersReading reading = family::parse_players_file(players_text);
    std::vector<std::string> folders;
    bool before_list = false;
    for (const PlayerLogTexts& log : logs) {
        if (log.id.empty()) {
            before_list = true;
        } else {
            folders.push_back(log.id);
        }
    }
    CentreOverview overview;
    overview.this_monday = week_start(context.generated_at.date);
    overview.players_file_damaged = reading.damaged;
    overview.players_file_warnings = reading.warnings;
    const std::string& game = context.identity.game_key;
    for (const OverviewEntry& entry : overview_entries(reading.players, folders, before_list)) {
        const auto log = std::find_if(logs.begin(), logs.end(),
                                      [&](const PlayerLogTexts& l) { return l.id == entry.id; });
        std::unique_ptr<LogSource> source;
        if (log != logs.end()) {
            std::optional<std::string_view> answers;
            if (log->answers) answers = *log->answers;
            source = text_log_source(entry.id, log->sessions, answers, answer_log_file_name(game));
        }
        overview.rows.push_back(gather_player_overview(entry, source.get(), game, context.identity,
                                                       context.generated_at));
    }
    return render_centre_overview(overview, context);
}

std::string player_heading_name(const std::vector<family::Player>& players, std::string_view id) {
    for (const family::Player& player : players) {
        if (player.id == id && !player.name.empty()) return player.name;
    }
    return std::string(id);
}

std::optional<std::string> player_report_from_texts(std::string_view players_text,
                                                    std::string_view player_id,
                                                    std::string_view session_text,
                                                    std::optional<std::string_view> answer_text,
                                                    ReportContext context) {
    context.player_name =
        player_heading_name(family::parse_players_file(players_text).players, player_id);
    return report_from_log_text(session_text, answer_text, context);
}

}  // namespace karubin::report
