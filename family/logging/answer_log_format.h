// The answer log's format, defined once for the engine's logger, the report and the page's
// storage: the columns in the order every game writes them, the header line and the file name.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace family {

inline constexpr std::array<std::string_view, 12> ANSWER_LOG_COLUMNS{
    "game", "player", "session_started_at", "answered_at", "level",      "question", "kind",
    "item", "chosen", "chosen_kind",        "correct",     "response_ms"};

// The file's first line, as a new file gets it.
inline constexpr std::string_view ANSWER_LOG_HEADER =
    "game,player,session_started_at,answered_at,level,question,kind,item,chosen,chosen_kind,"
    "correct,response_ms\r\n";

namespace answer_log_detail {
// True when `header` is the columns joined by commas and ended by CR LF.
constexpr bool header_lists_columns(std::string_view header) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < ANSWER_LOG_COLUMNS.size(); ++i) {
        const std::string_view column = ANSWER_LOG_COLUMNS[i];
        if (header.substr(at, column.size()) != column) return false;
        at += column.size();
        const std::string_view after = i + 1 < ANSWER_LOG_COLUMNS.size() ? "," : "\r\n";
        if (header.substr(at, after.size()) != after) return false;
        at += after.size();
    }
    return at == header.size();
}
}  // namespace answer_log_detail

static_assert(answer_log_detail::header_lists_columns(ANSWER_LOG_HEADER));

// "<game key>_answers.csv", beside the game's session log.
inline std::string answer_log_file_name(std::string_view game_key) {
    std::string name(game_key);
    name += "_answers.csv";
    return name;
}

}  // namespace family
