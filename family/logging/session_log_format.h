// The session log's format, defined once for the logger, the report and the page's download:
// the columns in the order every game writes them, and the file name a game's log has.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace family {

inline constexpr std::array<std::string_view, 12> SESSION_LOG_COLUMNS{
    "game",     "status",         "started_at",      "ended_at",      "duration_seconds",
    "language", "levels_cleared", "correct_actions", "wrong_actions", "hints_used",
    "restarts", "score"};

// The counters start at this column; the logger keeps one per column from here on.
inline constexpr std::size_t FIRST_COUNTER_COLUMN = 6;

// "<game key>_sessions.csv".
inline std::string session_log_file_name(std::string_view game_key) {
    std::string name(game_key);
    name += "_sessions.csv";
    return name;
}

}  // namespace family
