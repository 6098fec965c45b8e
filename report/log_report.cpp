// One pass over the session logs gathers the asked-for game's figures with the list of games and
// the unread rows; a second pass is needed only when the asked-for game has no session in them.
// The answer logs are read once, for the game the report is about.
#include "report/log_report.h"

#include <unordered_set>

#include "report/progress_summary.h"

namespace karubin::report {

namespace {

// Exact copies of a row, told by their digests: only when several logs are merged, where one
// device's record may come twice. One log is counted as it is.
class CopyFilter {
public:
    explicit CopyFilter(bool active) : m_active(active) {}
    bool is_copy(const SessionRecord& record) {
        if (!m_active) return false;
        if (m_seen.insert(record.digest).second) return false;
        ++m_copies;
        return true;
    }
    long long copies() const { return m_copies; }

private:
    bool m_active;
    std::unordered_set<std::uint64_t> m_seen;
    long long m_copies = 0;
};

class FirstPass : public RowSink {
public:
    FirstPass(const std::string& game, bool merging) : builder(game), copies(merging) {}
    void session(const SessionRecord& record) override {
        if (copies.is_copy(record)) return;
        builder.add(record);
        census.add(record);
    }
    void skipped(const SkippedRow& row) override { unread->add(row); }

    SummaryBuilder builder;
    GameCensus census;
    CopyFilter copies;
    SkippedRows* unread = nullptr;  // the log being read
};

class SecondPass : public RowSink {
public:
    SecondPass(const std::string& game, bool merging) : builder(game), copies(merging) {}
    void session(const SessionRecord& record) override {
        if (!copies.is_copy(record)) builder.add(record);
    }
    void skipped(const SkippedRow& /*row*/) override {}

    SummaryBuilder builder;
    CopyFilter copies;
};

class AnswerPass : public AnswerSink {
public:
    AnswerPass(const std::string& game, const AnswerTexts& texts) : builder(game, texts) {}
    void answer(const AnswerRecord& record) override { builder.add(record); }
    void skipped(const SkippedAnswer& row) override { builder.skipped(row); }

    AnswerSummaryBuilder builder;
};

class TextSource : public LogSource {
public:
    TextSource(std::string name, std::string_view text, std::optional<std::string_view> answers,
               std::string answer_name)
        : m_name(std::move(name)),
          m_answer_name(std::move(answer_name)),
          m_text(text),
          m_answers(answers) {}
    std::string name() const override { return m_name; }
    std::string answer_log_name() const override { return m_answer_name; }
    void read(SessionLogReader& reader) override { reader.feed(m_text); }
    AnswerLogReading read_answers(AnswerLogReader& reader) override {
        if (!m_answers) return {};
        reader.feed(*m_answers);
        return {true, {}};
    }

private:
    std::string m_name;
    std::string m_answer_name;
    std::string_view m_text;
    std::optional<std::string_view> m_answers;
};

// The answer logs of the logs read, for `game`. An answer log that fails half-way has handed
// over some of its rows: the pass is made again without it, so that none of its rows count.
void gather_answers(const std::vector<LogSource*>& sources, const std::vector<std::size_t>& usable,
                    const ProgressSummary& summary, const ReportIdentity& identity,
                    const LocalDateTime& now, GatheredLog& result) {
    std::vector<std::optional<std::string>> failed(sources.size());
    for (;;) {
        AnswerPass answers(summary.game, identity.answers);
        std::vector<LeftOutLog> left_out;
        long long without = 0;
        bool any_read = false;
        bool failed_now = false;
        for (std::size_t index : usable) {
            LogSource& source = *sources[index];
            const LeftOutLog unread{LeftOutLog::Kind::Answers, index, source.answer_log_name(), {}};
            if (failed[index]) {
                left_out.push_back(unread);
                left_out.back().reason = *failed[index];
                continue;
            }
            AnswerLogReader reader(now, identity.answers.correct_kind, answers);
            const AnswerLogReading reading = source.read_answers(reader);
            if (!reading.present) {
                ++without;
            } else if (!reading.failure.empty()) {
                failed[index] = reading.failure;
                failed_now = true;
                left_out.push_back(unread);
                left_out.back().reason = reading.failure;
            } else if (const AnswerLogOverview& overview = reader.finish();
                       overview.problem == AnswerLogProblem::MissingColumns) {
                // The reader hands over no row of a file whose header lacks columns.
                left_out.push_back(unread);
                left_out.back().reason = missing_columns_reason(overview.missing_columns);
            } else {
                any_read = true;
            }
        }
        if (failed_now) continue;
        result.logs_without_answers = without;
        result.left_out.insert(result.left_out.end(), left_out.begin(), left_out.end());
        if (any_read) {
            std::vector<LocalDateTime> listed;
            for (const SessionRecord& session : summary.latest_sessions) {
                listed.push_back(session.started_at);
            }
            result.answers = answers.builder.finish(listed);
        }
        return;
    }
}

}  // namespace

std::string answer_log_name_beside(std::string_view log_name, std::string_view game) {
    constexpr std::string_view SESSIONS_SUFFIX = "_sessions.csv";
    if (log_name.size() > SESSIONS_SUFFIX.size() &&
        log_name.substr(log_name.size() - SESSIONS_SUFFIX.size()) == SESSIONS_SUFFIX) {
        return std::string(log_name.substr(0, log_name.size() - SESSIONS_SUFFIX.size())) +
               "_answers.csv";
    }
    return answer_log_file_name(game);
}

GatheredLog gather_logs(const std::vector<LogSource*>& sources, const std::string& preferred,
                        const ReportIdentity& identity, const LocalDateTime& now) {
    GatheredLog result;
    const bool merging = sources.size() > 1;
    FirstPass first(preferred, merging);
    std::vector<std::size_t> usable;
    std::vector<SkippedRows> unread(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        first.unread = &unread[i];
        SessionLogReader reader(now, first);
        sources[i]->read(reader);
        const LogOverview overview = reader.finish();
        if (overview.problem != LogProblem::None) {
            if (!merging) {
                result.overview = overview;
                return result;
            }
            if (overview.problem == LogProblem::MissingColumns) {
                result.left_out.push_back({LeftOutLog::Kind::Sessions, i, sources[i]->name(),
                                           missing_columns_reason(overview.missing_columns)});
            } else {
                result.unusable_logs.push_back(sources[i]->name());
            }
            continue;
        }
        if (usable.empty()) {
            result.overview = overview;
        } else {
            result.overview.has_header = result.overview.has_header || overview.has_header;
            result.overview.data_rows += overview.data_rows;
        }
        usable.push_back(i);
    }
    if (usable.empty()) {
        result.overview.problem = LogProblem::Empty;
        return result;
    }

    if (!first.builder.empty()) {
        result.summary = first.builder.finish();
    } else if (std::string game = first.census.choose(preferred); !game.empty()) {
        SecondPass second(game, merging);
        for (std::size_t index : usable) {
            SessionLogReader again(now, second);
            sources[index]->read(again);
            again.finish();
        }
        result.summary = second.builder.finish();
    } else {
        result.summary.game.clear();
    }
    ProgressSummary& summary = result.summary;
    summary.other_games = first.census.others(summary.game);
    summary.data_rows = result.overview.data_rows;
    summary.duplicate_rows = first.copies.copies();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        summary.skipped_rows += unread[i].count();
        if (!merging) {
            summary.skipped = unread[i].by_problem();
        } else if (unread[i].count() > 0) {
            summary.skipped_by_log.push_back({sources[i]->name(), unread[i].by_problem()});
        }
    }
    if (summary.game.empty()) return result;

    gather_answers(sources, usable, summary, identity, now, result);
    return result;
}

std::unique_ptr<LogSource> text_log_source(std::string name, std::string_view log_text,
                                           std::optional<std::string_view> answer_log_text,
                                           std::string answer_log_name) {
    return std::make_unique<TextSource>(std::move(name), log_text, answer_log_text,
                                        std::move(answer_log_name));
}

std::optional<std::string> report_from_log_text(std::string_view log_text,
                                                std::optional<std::string_view> answer_log_text,
                                                const ReportContext& context) {
    TextSource source(context.source_name, log_text, answer_log_text,
                      answer_log_name_beside(context.source_name, context.identity.game_key));
    GatheredLog log =
        gather_logs({&source}, context.identity.game_key, context.identity, context.generated_at);
    if (log.overview.problem != LogProblem::None || log.summary.session_count == 0) {
        return std::nullopt;
    }
    return render_html_report(log.summary, context, log.answers ? &*log.answers : nullptr,
                              log.logs_without_answers, log.left_out);
}

}  // namespace karubin::report
