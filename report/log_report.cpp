// One pass over the log gathers the asked-for game's figures with the list of games and the
// unread rows; a second pass is needed only when the asked-for game has no session in it.
#include "report/log_report.h"

#include "report/progress_summary.h"

namespace karubin::report {

namespace {

class FirstPass : public RowSink {
public:
    explicit FirstPass(const std::string& game) : builder(game) {}
    void session(const SessionRecord& record) override {
        builder.add(record);
        census.add(record);
    }
    void skipped(const SkippedRow& row) override { unread.add(row); }

    SummaryBuilder builder;
    GameCensus census;
    SkippedRows unread;
};

class SecondPass : public RowSink {
public:
    explicit SecondPass(const std::string& game) : builder(game) {}
    void session(const SessionRecord& record) override { builder.add(record); }
    void skipped(const SkippedRow& /*row*/) override {}

    SummaryBuilder builder;
};

class TextSource : public LogSource {
public:
    explicit TextSource(std::string_view text) : m_text(text) {}
    void read(SessionLogReader& reader) override { reader.feed(m_text); }

private:
    std::string_view m_text;
};

}  // namespace

GatheredLog gather_log(LogSource& source, const std::string& preferred, const LocalDateTime& now) {
    GatheredLog result;
    FirstPass first(preferred);
    SessionLogReader reader(now, first);
    source.read(reader);
    result.overview = reader.finish();
    if (result.overview.problem != LogProblem::None) return result;

    if (!first.builder.empty()) {
        result.summary = first.builder.finish();
    } else if (std::string game = first.census.choose(preferred); !game.empty()) {
        SecondPass second(game);
        SessionLogReader again(now, second);
        source.read(again);
        again.finish();
        result.summary = second.builder.finish();
    } else {
        result.summary.game.clear();
    }
    result.summary.other_games = first.census.others(result.summary.game);
    result.summary.skipped = first.unread.by_problem();
    result.summary.skipped_rows = first.unread.count();
    result.summary.data_rows = result.overview.data_rows;
    return result;
}

std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                const ReportContext& context) {
    TextSource source(log_text);
    GatheredLog log = gather_log(source, context.identity.game_key, context.generated_at);
    if (log.overview.problem != LogProblem::None || log.summary.session_count == 0) {
        return std::nullopt;
    }
    return render_html_report(log.summary, context);
}

}  // namespace karubin::report
