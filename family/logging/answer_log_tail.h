// The last answer a game left in its answer log, read from a fixed number of bytes at the file's
// end only, so that the level a player reached comes from the record itself with the same small
// work however large it has grown or whatever it holds, and never from anything but a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace family {

// Where an answer was given: its 1-based level and question.
struct AnswerPlace {
    int level = 1;
    int question = 1;
    friend bool operator==(const AnswerPlace&, const AnswerPlace&) = default;
};

// How far back from the log's end its last answer is looked for: some hundreds of rows.
inline constexpr std::size_t ANSWER_TAIL_BUDGET = 64 * 1024;

// What the look at the log's end found.
enum class AnswerTail {
    FOUND,         // `place` holds the last answer
    NONE,          // no file, or one holding no answer yet (a header, a torn first row)
    NOT_A_FILE,    // a folder, a FIFO, a device: never opened for reading
    UNREADABLE,    // it could not be read (`reason`)
    UNRECOGNISED,  // lines within the budget, none of them an answer of the game
};

struct AnswerLogTail {
    AnswerTail outcome = AnswerTail::NONE;
    std::optional<AnswerPlace> place;
    std::string reason;  // the system's words, for UNREADABLE
};

// The place of the last whole row of `game_key` within the last `budget` bytes of the answer log
// `file`. A last line without its line break (a row torn by a crash) is left out, as are rows of
// other games, the header and rows whose level or question is not a positive number.
AnswerLogTail read_answer_log_tail(const std::filesystem::path& file, std::string_view game_key,
                                   std::size_t budget = ANSWER_TAIL_BUDGET);

// The line for standard error when the look found something the carer should hear of (no level
// can be offered from this file); nothing for FOUND and NONE.
std::optional<std::string> answer_log_tail_complaint(const AnswerLogTail& tail,
                                                     const std::filesystem::path& file);

// The place of the row `line` (without its line break) holds for `game_key`, as above.
std::optional<AnswerPlace> answer_place_of_row(std::string_view line, std::string_view game_key);

}  // namespace family
