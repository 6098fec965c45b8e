// A session log read as a stream into the figures of its report: the steps karubin-report and
// the browser page share (read, choose the game, summarise), over a file or a text in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/html_report.h"
#include "report/session_log_reader.h"

namespace karubin::report {

// Feeds a whole log to a reader. It may be asked a second time (when the report turns out to be
// about another game than the one asked for) and must then give the same bytes.
class LogSource {
public:
    virtual ~LogSource() = default;
    virtual void read(SessionLogReader& reader) = 0;
};

struct GatheredLog {
    LogOverview overview;
    ProgressSummary summary;  // game "" when the log holds no readable session
};

// The report is about `preferred` when the log has sessions of it, otherwise about the game
// with the most sessions. Rows that start after `now` are not counted.
GatheredLog gather_log(LogSource& source, const std::string& preferred, const LocalDateTime& now);

// The report page for a log held in memory, or nothing when the log holds no readable session:
// empty, a header only, not a session log, or only rows that cannot be read.
std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                const ReportContext& context);

}  // namespace karubin::report
