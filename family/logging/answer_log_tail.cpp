// Looking through the answer log's last bytes, from the end, for a whole row of the game.
#include "family/logging/answer_log_tail.h"

#include <charconv>
#include <string>
#include <vector>

#include "family/logging/answer_log_format.h"
#include "platform/record_file.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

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

// The header (as any game writes it) or a line with nothing on it: no answer, and nothing odd.
bool is_header_or_blank(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    std::string_view header = ANSWER_LOG_HEADER;
    header.remove_suffix(2);  // its CR LF
    return line == header;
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

AnswerLogTail read_answer_log_tail(const std::filesystem::path& file, std::string_view game_key,
                                   std::size_t budget) {
    const platform::RecordTail tail = platform::read_record_tail(file, budget);
    switch (tail.text.outcome) {
        case platform::RecordRead::Read:
            break;
        case platform::RecordRead::Absent:
        case platform::RecordRead::TooLarge:  // never: a tail has no limit
            return {};
        case platform::RecordRead::NotAFile:
            return {AnswerTail::NOT_A_FILE, std::nullopt, {}};
        case platform::RecordRead::Unreadable:
            return {AnswerTail::UNREADABLE, std::nullopt, tail.text.reason};
    }
    std::string_view rest = tail.text.bytes;
    // A last line without its break is a torn row.
    const std::size_t last_break = rest.rfind('\n');
    rest =
        last_break == std::string_view::npos ? std::string_view() : rest.substr(0, last_break + 1);
    // Cut from the middle of the file, the first line may be the end of a longer one.
    const bool cut_first = !tail.from_start;
    if (cut_first) {
        const std::size_t first_break = rest.find('\n');
        rest = first_break == std::string_view::npos ? std::string_view()
                                                     : rest.substr(first_break + 1);
    }
    bool unrecognised = cut_first;
    while (!rest.empty()) {
        rest.remove_suffix(1);  // the line's break
        const std::size_t before = rest.rfind('\n');
        const std::size_t from = before == std::string_view::npos ? 0 : before + 1;
        const std::string_view line = rest.substr(from);
        if (auto place = answer_place_of_row(line, game_key)) {
            return {AnswerTail::FOUND, place, {}};
        }
        if (!is_header_or_blank(line)) unrecognised = true;
        rest.remove_suffix(line.size());
    }
    return {unrecognised ? AnswerTail::UNRECOGNISED : AnswerTail::NONE, std::nullopt, {}};
}

std::optional<std::string> answer_log_tail_complaint(const AnswerLogTail& tail,
                                                     const std::filesystem::path& file) {
    const std::string named = "답 기록 파일(" + platform::utf8_of(file) + ")";
    const std::string_view no_level = "이어서 할 단계를 알 수 없습니다";
    switch (tail.outcome) {
        case AnswerTail::FOUND:
        case AnswerTail::NONE:
            return std::nullopt;
        case AnswerTail::NOT_A_FILE:
            return named + "이 보통 파일이 아니어서 읽지 않았습니다. " + std::string(no_level) +
                   ".";
        case AnswerTail::UNREADABLE:
            return named + "을 읽지 못해 " + std::string(no_level) + ": " + tail.reason + ".";
        case AnswerTail::UNRECOGNISED:
            return named + "의 끝부분(" + std::to_string(ANSWER_TAIL_BUDGET / 1024) +
                   "KB)에서 이 게임의 답을 찾지 못해 " + std::string(no_level) + ".";
    }
    return std::nullopt;
}

}  // namespace family
