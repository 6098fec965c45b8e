// The report of a log held in memory, by the same steps as karubin-report: read, choose the
// game, summarise, write the page.
#include "report/log_report.h"

#include "report/progress_summary.h"
#include "report/session_log_reader.h"

namespace karubin::report {

std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                const ReportContext& context) {
    SessionLog log = read_session_log(log_text);
    if (log.problem != LogProblem::None || log.sessions.empty()) return std::nullopt;
    ProgressSummary summary = summarize(log, choose_game(log, THIS_GAME_KEY));
    return render_html_report(summary, context);
}

}  // namespace karubin::report
