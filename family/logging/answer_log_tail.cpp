// Reading the answer log backwards in pieces until a whole row of the game turns up.
#include "family/logging/answer_log_tail.h"

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "family/logging/answer_log_format.h"

namespace family {

namespace {

constexpr std::size_t PIECE = 64 * 1024;

// The row's fields; quoted fields may hold commas and doubled quotes. Rows never hold line
// breaks (the logger turns them into spaces).
std::vector<std::string> split_fields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                fields.back().push_back(c);
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

std::optional<int> positive_number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return {};
    return value;
}

int column_of(std::string_view name) {
    for (std::size_t i = 0; i < ANSWER_LOG_COLUMNS.size(); ++i) {
        if (ANSWER_LOG_COLUMNS[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::optional<AnswerPlace> answer_place_of_row(std::string_view line, std::string_view game_key) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string> fields = split_fields(line);
    if (fields.size() != ANSWER_LOG_COLUMNS.size()) return {};
    static const auto GAME = static_cast<std::size_t>(column_of("game"));
    static const auto LEVEL = static_cast<std::size_t>(column_of("level"));
    static const auto QUESTION = static_cast<std::size_t>(column_of("question"));
    if (fields[GAME] != game_key) return {};
    const std::optional<int> level = positive_number(fields[LEVEL]);
    const std::optional<int> question = positive_number(fields[QUESTION]);
    if (!level || !question) return {};
    return AnswerPlace{*level, *question};
}

std::optional<AnswerPlace> last_answer_in_log(const std::filesystem::path& file,
                                              std::string_view game_key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    // `tail` holds the file from `start` to its end, less the lines already looked at.
    auto start = static_cast<std::uint64_t>(size);
    std::string tail;
    bool first_piece = true;
    while (start > 0) {
        const std::uint64_t length = std::min<std::uint64_t>(PIECE, start);
        start -= length;
        std::string piece(static_cast<std::size_t>(length), '\0');
        in.seekg(static_cast<std::streamoff>(start));
        if (!in.read(piece.data(), static_cast<std::streamsize>(length))) return {};
        tail.insert(0, piece);
        if (first_piece) {
            first_piece = false;
            // A last line without its break is a torn row.
            const std::size_t last_break = tail.rfind('\n');
            tail.erase(last_break == std::string::npos ? 0 : last_break + 1);
        }
        // Every line in `tail` ends with its break; the first is whole only at the file's start.
        while (!tail.empty()) {
            const std::size_t before =
                tail.size() >= 2 ? tail.rfind('\n', tail.size() - 2) : std::string::npos;
            if (before == std::string::npos && start > 0) break;
            const std::size_t from = before == std::string::npos ? 0 : before + 1;
            const std::string_view line(tail.data() + from, tail.size() - 1 - from);
            if (auto place = answer_place_of_row(line, game_key)) return place;
            tail.erase(from);
        }
    }
    return {};
}

}  // namespace family
