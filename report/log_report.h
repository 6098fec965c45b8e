// The progress report for a session log held in memory: the page karubin-report writes for
// the same log, for callers that have the log's text rather than a file (the browser page).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/html_report.h"

namespace karubin::report {

// The report of this game (or, when the log has none of it, of the game with the most
// sessions), or nothing when the log holds no readable session: empty, a header only, not a
// session log, or only rows that cannot be read.
std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                const ReportContext& context);

}  // namespace karubin::report
