// The last answer a game left in its answer log, read from the file's end only, so that the
// level a player reached comes from the record itself however large it has grown.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace family {

// Where an answer was given: its 1-based level and question.
struct AnswerPlace {
    int level = 1;
    int question = 1;
    friend bool operator==(const AnswerPlace&, const AnswerPlace&) = default;
};

// The place of the last whole row of `game_key` in the answer log `file`. A last line without
// its line break (a row torn by a crash) is left out, as are rows of other games, the header and
// rows whose level or question is not a positive number. Nothing when no such row exists or the
// file cannot be read.
std::optional<AnswerPlace> last_answer_in_log(const std::filesystem::path& file,
                                              std::string_view game_key);

// The place of the row `line` (without its line break) holds for `game_key`, as above.
std::optional<AnswerPlace> answer_place_of_row(std::string_view line, std::string_view game_key);

}  // namespace family
