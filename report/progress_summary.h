// The figures of a progress report, computed from a read session log for one game: totals,
// per-session share of right answers, play time per week, the best and the latest session,
// and how the latest sessions compare with the earlier ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karubin/game_identity.h"
#include "report/session_log_reader.h"

namespace karubin::report {

// This game's key in the log: the report's default game.
inline constexpr std::string_view THIS_GAME_KEY = karubin::SESSION_NAME;

// A session counts for "best" only with at least this many answers (four levels), so that a
// few lucky answers do not beat a full game; when no session has that many, any session with
// an answer does.
inline constexpr int BEST_MIN_ANSWERS = 20;
// The comparison takes up to this many latest sessions with answers against all before them.
inline constexpr int RECENT_SESSIONS = 5;
// Differences of the rounded percentages smaller than this read as "about the same".
inline constexpr int SIMILAR_MARGIN_POINTS = 3;

long long answers(const SessionRecord& session);
// Right answers as a whole percentage of answers, rounded half up; nothing without answers.
std::optional<int> accuracy_percent(long long correct, long long total);
std::optional<int> accuracy_percent(const SessionRecord& session);

struct WeekTotal {
    CalendarDate monday;
    long long seconds = 0;  // negative durations count as 0
    int sessions = 0;
};

enum class Trend { TooFew, Similar, Higher, Lower };

struct Comparison {
    Trend trend = Trend::TooFew;
    int sessions_with_answers = 0;
    int recent_sessions = 0;
    int earlier_sessions = 0;
    int recent_percent = 0;  // pooled: all right answers over all answers of the group
    int earlier_percent = 0;
};

struct OtherGame {
    std::string game;
    std::vector<int> rows;
};

struct ProgressSummary {
    std::string game;
    std::vector<SessionRecord> sessions;  // this game's, oldest first (ties keep file order)
    int completed_sessions = 0;
    int stopped_sessions = 0;
    long long total_seconds = 0;
    long long total_correct = 0;
    long long total_answers = 0;
    std::vector<WeekTotal> weeks;       // every week from the first session's to the last's
    std::optional<std::size_t> best;    // index into sessions
    std::optional<std::size_t> latest;  // index into sessions
    Comparison comparison;
    std::vector<OtherGame> other_games;  // in order of first appearance
    std::vector<SkippedRow> skipped;
    int data_rows = 0;
};

// The game a report is about: `preferred` when the log has sessions of it, otherwise the game
// with the most sessions (the earlier one in the file on a tie); empty for a log without
// readable sessions.
std::string choose_game(const SessionLog& log, std::string_view preferred);

ProgressSummary summarize(const SessionLog& log, const std::string& game);

}  // namespace karubin::report
