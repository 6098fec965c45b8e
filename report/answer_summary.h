// The figures of the answer log for one game, gathered row by row: how far each session went,
// how often the literal reading was chosen, how long answers took, what was missed most, and
// each question kind's share of right answers. Exact copies of a row (from merged logs) count
// once.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "report/answer_log_reader.h"
#include "report/progress_summary.h"
#include "report/report_identity.h"

namespace karubin::report {

inline constexpr int MISSED_ITEMS = 3;  // the items missed most often, shown with their notes

// A later answer to a question the session already answered differently; the summary finds
// these, the reader cannot.
inline constexpr int SECOND_ANSWER_PROBLEM = static_cast<int>(AnswerProblem::CorrectMismatch) + 1;

struct SessionAnswers {
    LocalDateTime started_at;
    std::string player;
    int answers = 0;
    int correct = 0;
    int highest_level = 0;
    int figurative = 0;   // answers to the question kind whose literal reading is a trap
    int literal = 0;      // of those, the literal reading chosen
    int other_wrong = 0;  // of those, another wrong answer chosen
    std::optional<long long> median_ms;  // for the sessions of the trend
};

struct KindTally {
    std::string kind;
    std::string label;
    long long answers = 0;
    long long correct = 0;
};

struct ItemTally {
    std::string item;
    std::string note;  // empty when the game gives none
    long long asked = 0;
    long long missed = 0;
};

struct AnswerSummary {
    long long answers = 0;
    long long correct = 0;
    long long sessions = 0;
    int highest_level = 0;
    long long figurative = 0;
    long long literal = 0;
    long long other_wrong = 0;
    std::vector<KindTally> kinds;        // the game's kinds in its order, then any others
    std::vector<ItemTally> most_missed;  // up to MISSED_ITEMS, most missed first
    // The latest sessions with at least MIN_PLOTTED_ANSWERS answers, oldest first.
    std::vector<SessionAnswers> trend;
    // Sessions with fewer answers (but some) that started after the oldest of the trend.
    std::vector<SessionAnswers> too_few;
    std::optional<SessionAnswers> latest;  // the latest session with answers
    long long duplicates = 0;              // exact copies of a row, counted once
    long long other_game_rows = 0;
    std::map<int, RowList> skipped;  // by AnswerProblem, or SECOND_ANSWER_PROBLEM
    long long skipped_rows = 0;

    // The session that started at `started_at`, when it has answers.
    const SessionAnswers* session(const LocalDateTime& started_at) const;
    std::vector<SessionAnswers> listed;  // every session asked for in finish(), with answers
};

// Share of `part` in `whole` as a whole percentage, rounded half up.
std::optional<int> percent_of(long long part, long long whole);

class AnswerSummaryBuilder {
public:
    AnswerSummaryBuilder(std::string game, const AnswerTexts& texts);

    void add(const AnswerRecord& answer);
    void skipped(const SkippedAnswer& row);
    // `listed`: the start times of sessions whose figures the page lists.
    AnswerSummary finish(const std::vector<LocalDateTime>& listed) const;

private:
    using Key = std::pair<LocalDateTime, std::string>;  // start, player
    struct Session {
        SessionAnswers figures;
        // level, question and 12 bits of the row's digest, sorted: a row's place in its session
        std::vector<std::uint32_t> places;
        std::vector<long long> times;  // while the session may still be in the trend
        bool times_dropped = false;
    };
    void drop_times(Session& session);

    std::string m_game;
    const AnswerTexts& m_texts;
    AnswerSummary m_summary;
    std::map<Key, Session> m_sessions;
    std::pair<const Key, Session>* m_last = nullptr;  // the session of the previous answer
    std::set<Key> m_plotted;  // the latest CHART_SESSIONS sessions with enough answers
    std::unordered_map<std::string, ItemTally> m_items;
    std::unordered_map<std::string, KindTally> m_kinds;
};

}  // namespace karubin::report
