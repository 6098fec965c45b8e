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

// What reading a log's answer log came to.
struct AnswerLogReading {
    bool present = false;  // false: the log has no answer log beside it (an older log)
    // Why it could not be read to its end, in Korean ("읽을 권한이 없습니다"); empty when it was.
    // Rows already handed to the reader are then not to be counted.
    std::string failure;
};

// Feeds one session log, and the answer log that goes with it, to a reader. Either may be asked
// a second time (the session log when the report turns out to be about another game than the
// one asked for, the answer logs when another one failed half-way) and must then give the same
// bytes.
class LogSource {
public:
    virtual ~LogSource() = default;
    virtual std::string name() const = 0;             // how the page names the log
    virtual std::string answer_log_name() const = 0;  // how the page names its answer log
    virtual void read(SessionLogReader& reader) = 0;
    virtual AnswerLogReading read_answers(AnswerLogReader& reader) = 0;
};

// The answer log's name beside a session log named `log_name`: "<game>_sessions.csv" gives
// "<game>_answers.csv"; beside a log named otherwise, `game`'s own answer log.
std::string answer_log_name_beside(std::string_view log_name, std::string_view game);

struct GatheredLog {
    LogOverview overview;     // of the one log, or of the logs merged that could be read
    ProgressSummary summary;  // game "" when the logs hold no readable session
    std::optional<AnswerSummary> answers;  // when at least one answer log was read
    long long logs_without_answers = 0;    // the logs that have none beside them
    // With several logs: those left out as a whole for having no rows (empty, a header only).
    std::vector<std::string> unusable_logs;
    // Files that are there but were not read: session logs among several whose header is not a
    // session log's, and answer logs that could not be read (their rows left out whole).
    std::vector<LeftOutLog> left_out;
};

// The report is about `preferred` when the logs have sessions of it, otherwise about the game
// with the most sessions. Rows that start after `now` are not counted. With several logs an
// exact copy of a row (the same device's record copied twice) counts once.
GatheredLog gather_logs(const std::vector<LogSource*>& sources, const std::string& preferred,
                        const ReportIdentity& identity, const LocalDateTime& now);

// A log held in memory as a source (the texts must outlive it); no answer log when
// `answer_log_text` is empty. `answer_log_name` names the answer log on the page.
std::unique_ptr<LogSource> text_log_source(std::string name, std::string_view log_text,
                                           std::optional<std::string_view> answer_log_text,
                                           std::string answer_log_name);

// The report page for a log held in memory, with the answer log when there is one, or nothing
// when the log holds no readable session: empty, a header only, not a session log, or only rows
// that cannot be read.
std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                std::optional<std::string_view> answer_log_text,
                                                const ReportContext& context);

}  // namespace karubin::report
