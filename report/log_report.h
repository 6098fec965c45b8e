// Session logs (and the answer logs beside them) read as streams into the figures of their
// report: the steps karubin-report and the browser page share (read, choose the game,
// summarise), over files or texts in memory, one log or several merged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/answer_log_reader.h"
#include "report/answer_summary.h"
#include "report/html_report.h"
#include "report/session_log_reader.h"

namespace karubin::report {

// Feeds one session log, and the answer log that goes with it, to a reader. It may be asked a
// second time (when the report turns out to be about another game than the one asked for) and
// must then give the same bytes.
class LogSource {
public:
    virtual ~LogSource() = default;
    virtual std::string name() const = 0;  // how the page names the log
    virtual void read(SessionLogReader& reader) = 0;
    // False when the log has no answer log beside it.
    virtual bool read_answers(AnswerLogReader& reader) = 0;
};

struct GatheredLog {
    LogOverview overview;     // of the one log, or of the logs merged that could be read
    ProgressSummary summary;  // game "" when the logs hold no readable session
    std::optional<AnswerSummary> answers;  // when at least one log has an answer log
    long long logs_without_answers = 0;    // the logs that lack one (with `answers`)
    // With several logs: those left out as a whole (empty, a header only, not a session log).
    std::vector<std::string> unusable_logs;
};

// The report is about `preferred` when the logs have sessions of it, otherwise about the game
// with the most sessions. Rows that start after `now` are not counted. With several logs an
// exact copy of a row (the same device's record copied twice) counts once.
GatheredLog gather_logs(const std::vector<LogSource*>& sources, const std::string& preferred,
                        const ReportIdentity& identity, const LocalDateTime& now);

// A log held in memory as a source (the texts must outlive it); no answer log when
// `answer_log_text` is empty.
std::unique_ptr<LogSource> text_log_source(std::string name, std::string_view log_text,
                                           std::optional<std::string_view> answer_log_text);

// The report page for a log held in memory, with the answer log when there is one, or nothing
// when the log holds no readable session: empty, a header only, not a session log, or only rows
// that cannot be read.
std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                std::optional<std::string_view> answer_log_text,
                                                const ReportContext& context);

}  // namespace karubin::report
