// The figures of a progress report, gathered row by row from a session log for one game:
// totals, the share of right answers of the latest sessions, play time of the latest weeks,
// the best and the latest session, and how the latest sessions compare with the earlier ones.
// What is kept is bounded by what the page shows, not by the length of the log.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/session_log_reader.h"

namespace karubin::report {

// How much of a long history the page shows; the totals always cover every session.
inline constexpr int CHART_SESSIONS = 12;
inline constexpr int CHART_WEEKS = 8;
inline constexpr int TABLE_SESSIONS = 6;
inline constexpr int LISTED_ROWS = 8;  // row numbers named per reason or game
// A session counts for "best" only with at least this many answers (four levels), so that a
// few lucky answers do not beat a full game; when no session has that many, any session with
// an answer does.
inline constexpr int BEST_MIN_ANSWERS = 20;
// The comparison takes up to this many latest sessions with answers against all before them.
inline constexpr int RECENT_SESSIONS = 5;
// Differences of the rounded percentages smaller than this read as "about the same".
inline constexpr int SIMILAR_MARGIN_POINTS = 3;
// A session with fewer answers is not drawn as a point (one answer would plot as 0 % or 100 %).
inline constexpr int MIN_PLOTTED_ANSWERS = 5;

long long answers(const SessionRecord& session);
// Right answers as a whole percentage of answers, rounded half up; nothing without answers.
std::optional<int> accuracy_percent(long long correct, long long total);
std::optional<int> accuracy_percent(const SessionRecord& session);

// Row numbers of one kind: the first LISTED_ROWS of them and how many there are in all.
struct RowList {
    std::vector<int> first;
    long long count = 0;

    void add(int row);
};

struct WeekTotal {
    CalendarDate monday;
    long long seconds = 0;  // negative durations count as 0
    int sessions = 0;
};

enum class Trend { TooFew, Similar, Higher, Lower };

struct Comparison {
    Trend trend = Trend::TooFew;
    long long sessions_with_answers = 0;
    int recent_sessions = 0;
    long long earlier_sessions = 0;
    int recent_percent = 0;  // pooled: all right answers over all answers of the group
    int earlier_percent = 0;
};

struct OtherGame {
    std::string game;
    RowList rows;
};

struct LogRows {
    std::string log;
    std::map<RowProblem, RowList> skipped;
};

struct ProgressSummary {
    std::string game;
    long long session_count = 0;
    long long completed_sessions = 0;
    long long stopped_sessions = 0;
    long long total_seconds = 0;
    long long total_correct = 0;
    long long total_answers = 0;
    CalendarDate first_date;  // of the earliest and the latest session, when there are any
    CalendarDate last_date;
    // Sessions in start order (ties keep file order), oldest first: the latest ones, and the
    // latest ones with answers.
    std::vector<SessionRecord> latest_sessions;  // up to TABLE_SESSIONS
    std::vector<SessionRecord> latest_answered;  // up to CHART_SESSIONS
    long long unanswered_among_latest = 0;       // sessions without answers after the oldest
                                                 // of latest_answered (all, with fewer)
    // The latest sessions with MIN_PLOTTED_ANSWERS answers or more (up to CHART_SESSIONS), the
    // ones the chart draws, and the sessions after the oldest of them that it leaves out: those
    // without answers, and those with too few (start times, oldest first).
    std::vector<SessionRecord> latest_plotted;
    long long unanswered_among_plotted = 0;
    std::vector<LocalDateTime> too_few_among_plotted;
    std::vector<WeekTotal> weeks;  // the latest CHART_WEEKS weeks, empty ones too
    long long week_span = 0;       // weeks from the first session's to the last's
    std::optional<SessionRecord> best;
    std::optional<SessionRecord> latest;  // the latest with answers, else the latest
    Comparison comparison;
    std::vector<OtherGame> other_games;     // in order of first appearance
    std::map<RowProblem, RowList> skipped;  // of the one log read
    // With several logs merged: each log's unread rows (only logs with some), in the order given.
    std::vector<LogRows> skipped_by_log;
    long long skipped_rows = 0;
    long long data_rows = 0;
    long long duplicate_rows = 0;  // exact copies of a row in merged logs, counted once
};

// Gathers one game's figures from its sessions, given in any order.
class SummaryBuilder {
public:
    explicit SummaryBuilder(std::string game);

    const std::string& game() const { return m_summary.game; }
    void add(const SessionRecord& session);  // sessions of other games are ignored
    bool empty() const { return m_summary.session_count == 0; }
    // The game's figures; other games and unread rows are for the caller to fill in.
    ProgressSummary finish() const;

private:
    struct Key {  // start order, file order on a tie
        LocalDateTime started_at;
        int row = 0;
        auto operator<=>(const Key&) const = default;
    };
    static Key key_of(const SessionRecord& session) { return {session.started_at, session.row}; }

    ProgressSummary m_summary;
    std::optional<SessionRecord> m_best_full;  // with BEST_MIN_ANSWERS answers or more
    std::optional<SessionRecord> m_best_any;
    // Start keys of sessions without answers that are later than the oldest of
    // latest_answered: a min-heap, trimmed whenever that oldest moves on.
    std::vector<Key> m_unanswered;
    // The same for latest_plotted: sessions without answers, and with too few.
    std::vector<Key> m_unplotted_empty;
    std::vector<Key> m_unplotted_few;
    std::map<long, WeekTotal> m_weeks;  // by the Monday's day number, the latest weeks only
    long m_first_monday = 0;
    long m_last_monday = 0;
};

// Which games a log holds: each game's session count, its first appearance and its rows.
class GameCensus {
public:
    void add(const SessionRecord& session);
    // `preferred` when the log has sessions of it, otherwise the game with the most sessions
    // (the earlier one in the file on a tie); empty for a log without readable sessions.
    std::string choose(std::string_view preferred) const;
    // Every game but `game`, in order of first appearance.
    std::vector<OtherGame> others(const std::string& game) const;

private:
    std::vector<OtherGame> m_games;  // in order of first appearance
    std::unordered_map<std::string, std::size_t> m_index;
};

// Unread rows grouped by their problem.
class SkippedRows {
public:
    void add(const SkippedRow& row);
    const std::map<RowProblem, RowList>& by_problem() const { return m_rows; }
    long long count() const { return m_count; }

private:
    std::map<RowProblem, RowList> m_rows;
    long long m_count = 0;
};

// For a log held in memory as a whole.
std::string choose_game(const SessionLog& log, std::string_view preferred);
ProgressSummary summarize(const SessionLog& log, const std::string& game);

}  // namespace karubin::report
