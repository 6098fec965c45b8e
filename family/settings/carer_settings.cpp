// Reading and writing the carer's settings text, and the table a settings screen lists.
#include "family/settings/carer_settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace family {

namespace {

constexpr std::string_view OFF = "off";
constexpr std::string_view ON = "on";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// A value quoted back in a warning is cut here, so one odd line stays one readable line.
constexpr std::size_t QUOTED_VALUE_BYTES = 40;

std::vector<SettingChoice> on_off(std::string_view off_label, std::string_view on_label) {
    return {{OFF, off_label}, {ON, on_label}};
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

std::string lower_ascii(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lowered;
}

// Other words people write for on and off in such files.
std::string canonical_word(std::string_view value) {
    std::string word = lower_ascii(value);
    static constexpr std::array<std::string_view, 3> on_words{"true", "yes", "1"};
    static constexpr std::array<std::string_view, 3> off_words{"false", "no", "0"};
    if (std::find(on_words.begin(), on_words.end(), word) != on_words.end()) return "on";
    if (std::find(off_words.begin(), off_words.end(), word) != off_words.end()) return "off";
    return word;
}

// A piece of the file quoted in a warning: control characters become '?', and a long value is
// cut before `QUOTED_VALUE_BYTES` without splitting a UTF-8 character.
std::string quoted(std::string_view text) {
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    if (shown.size() > QUOTED_VALUE_BYTES) {
        std::size_t cut = QUOTED_VALUE_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
        shown += "…";
    }
    return "\"" + shown + "\"";
}

const SettingRow* find_row(std::string_view key) {
    for (const SettingRow& row : carer_setting_rows()) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// The setting each row's key names, as a choice index.
struct ChoiceAccess {
    std::string_view key;
    int (*get)(const CarerSettings&);
    void (*set)(CarerSettings&, int);
};

template <bool CarerSettings::*Field>
ChoiceAccess flag(std::string_view key) {
    return {key, [](const CarerSettings& s) { return s.*Field ? 1 : 0; },
            [](CarerSettings& s, int choice) { s.*Field = choice == 1; }};
}

const std::array<ChoiceAccess, 7>& accessors() {
    static const std::array<ChoiceAccess, 7> table{{
        flag<&CarerSettings::show_answer>("show_answer"),
        {"feedback", [](const CarerSettings& s) { return static_cast<int>(s.feedback); },
         [](CarerSettings& s, int choice) { s.feedback = static_cast<FeedbackTiming>(choice); }},
        flag<&CarerSettings::messages>("messages"),
        flag<&CarerSettings::resume>("resume"),
        flag<&CarerSettings::stop_button>("stop_button"),
        flag<&CarerSettings::clear_colours>("clear_colours"),
        {"read_aloud", [](const CarerSettings& s) { return static_cast<int>(s.read_aloud); },
         [](CarerSettings& s, int choice) { s.read_aloud = static_cast<ReadAloud>(choice); }},
    }};
    return table;
}

const ChoiceAccess* find_access(std::string_view key) {
    for (const ChoiceAccess& access : accessors()) {
        if (access.key == key) return &access;
    }
    return nullptr;
}

}  // namespace

const std::vector<SettingRow>& carer_setting_rows() {
    static const std::vector<SettingRow> rows{
        {"show_answer", "정답 보여 주기",
         "틀렸을 때 고른 답과 맞는 답을 표시하고, 안내 문구에서 정답을 알려 드립니다.",
         on_off("사용 안 함", "사용")},
        {"feedback",
         "안내 문구 시간",
         "답을 고른 뒤 안내 문구가 화면에 머무는 시간입니다.",
         {{"brief", "짧게"}, {"3s", "3초"}, {"next", "'다음'을 누를 때까지"}}},
        {"messages", "실수에 맞춘 안내",
         "실수의 종류에 따라 다른 안내 문구를 보여 드리고, 거꾸로 묻는 문제는 머리말도 바꿉니다.",
         on_off("사용 안 함", "사용")},
        {"resume", "이어서 하기", "처음 화면에서 지난번에 하던 단계부터 이어서 할 수 있습니다.",
         on_off("사용 안 함", "사용")},
        {"stop_button", "그만하기 단추", "게임 중에 '그만하기' 단추를 보여 드립니다.",
         on_off("보이지 않음", "보임")},
        {"clear_colours", "더 뚜렷한 색", "글자와 테두리를 배경과 더 잘 구별되는 색으로 그립니다.",
         on_off("사용 안 함", "사용")},
        {"read_aloud",
         "소리 내어 읽기",
         "문제와 네 가지 답을 한국어 음성으로 읽어 드립니다.",
         {{"off", "사용 안 함"}, {"request", "'듣기'를 누를 때"}, {"auto", "자동으로 읽기"}}},
    };
    return rows;
}

int setting_choice(const CarerSettings& settings, std::string_view key) {
    const ChoiceAccess* access = find_access(key);
    return access ? access->get(settings) : 0;
}

void set_setting_choice(CarerSettings& settings, std::string_view key, int choice) {
    const ChoiceAccess* access = find_access(key);
    const SettingRow* row = find_row(key);
    if (!access || !row || choice < 0 || choice >= static_cast<int>(row->choices.size())) return;
    access->set(settings, choice);
}

std::string_view feedback_timing_name(FeedbackTiming timing) {
    const auto& choices = find_row("feedback")->choices;
    const auto index = static_cast<std::size_t>(timing);
    return index < choices.size() ? choices[index].word : choices.front().word;
}

SettingsReading parse_carer_settings(std::string_view text) {
    SettingsReading reading;
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());

    int line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;

        const std::size_t comment = line.find_first_of("#;");
        line = trim(line.substr(0, comment));
        if (line.empty()) continue;

        const std::string where = std::to_string(line_number) + "번째 줄: ";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reading.warnings.push_back(where + quoted(line) +
                                       "은(는) '이름 = 값' 꼴이 아니어서 읽지 않았습니다.");
            continue;
        }
        const std::string key = lower_ascii(trim(line.substr(0, equals)));
        const std::string_view value = trim(line.substr(equals + 1));
        const SettingRow* row = find_row(key);
        if (!row) {
            reading.warnings.push_back(where + "모르는 설정 이름 " + quoted(key) +
                                       "이(가) 있어 읽지 않았습니다.");
            continue;
        }
        const std::string word = canonical_word(value);
        const auto chosen = std::find_if(row->choices.begin(), row->choices.end(),
                                         [&](const SettingChoice& c) { return c.word == word; });
        if (chosen == row->choices.end()) {
            set_setting_choice(reading.settings, key, 0);
            reading.warnings.push_back(where + std::string(row->key) + "의 값 " + quoted(value) +
                                       "은(는) 쓸 수 없는 값이어서 기본값(" +
                                       std::string(row->choices.front().word) + ")으로 둡니다.");
            continue;
        }
        set_setting_choice(reading.settings, key, static_cast<int>(chosen - row->choices.begin()));
    }
    return reading;
}

namespace {

// What format_carer_settings() writes for one setting: a blank line, its comments and its line.
std::string setting_block(const SettingRow& row, std::string_view word, std::string_view eol) {
    std::string text(eol);
    text += "# ";
    text += row.label;
    text += ": ";
    text += row.explanation;
    text += eol;
    text += "# 값:";
    for (const SettingChoice& choice : row.choices) {
        text += " ";
        text += choice.word;
        text += " (";
        text += choice.label;
        text += ")";
    }
    text += eol;
    text += row.key;
    text += " = ";
    text += word;
    text += eol;
    return text;
}

// One line of a settings file as the reader sees it: where its text starts (after a byte order
// mark), the setting it names, and where its value lies and whether it was understood.
struct SettingLine {
    std::size_t start = 0;
    const SettingRow* row = nullptr;
    std::size_t value_from = 0;
    std::size_t value_to = 0;
    bool understood = false;
};

SettingLine read_setting_line(std::string_view line, bool first) {
    SettingLine read;
    if (first && line.substr(0, UTF8_BOM.size()) == UTF8_BOM) read.start = UTF8_BOM.size();
    const std::size_t comment = line.find_first_of("#;", read.start);
    const std::size_t end = comment == std::string_view::npos ? line.size() : comment;
    const std::size_t equals = line.find('=', read.start);
    if (equals == std::string_view::npos || equals >= end) return read;
    read.row = find_row(lower_ascii(trim(line.substr(read.start, equals - read.start))));
    if (!read.row) return read;
    const std::string_view value = trim(line.substr(equals + 1, end - equals - 1));
    read.value_from = value.empty() ? end : static_cast<std::size_t>(value.data() - line.data());
    read.value_to = read.value_from + value.size();
    const std::string word = canonical_word(value);
    read.understood = std::any_of(read.row->choices.begin(), read.row->choices.end(),
                                  [&](const SettingChoice& c) { return c.word == word; });
    return read;
}

}  // namespace

std::string format_carer_settings(const CarerSettings& settings) {
    std::string text =
        "# 카루빈 설정 파일입니다. 돌보는 분이 바꾸는 곳이며, 다른 PC에 그대로 복사해 써도 "
        "됩니다.\n"
        "# 각 줄은 '이름 = 값'입니다. 처음 값은 기본값으로, 게임이 늘 하던 대로 합니다.\n";
    for (const SettingRow& row : carer_setting_rows()) {
        text += setting_block(
            row, row.choices[static_cast<std::size_t>(setting_choice(settings, row.key))].word,
            "\n");
    }
    return text;
}

std::string change_carer_settings(std::string_view text, const CarerSettings& before,
                                  const CarerSettings& after) {
    // The file's lines, each with its break; the last one may have none.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(at, next - at));
        at = next;
    }
    // New lines end as the file's lines do.
    const std::string_view eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string appended;
    for (const SettingRow& row : carer_setting_rows()) {
        const int choice = setting_choice(after, row.key);
        if (choice == setting_choice(before, row.key)) continue;
        const std::string_view word = row.choices[static_cast<std::size_t>(choice)].word;
        std::optional<std::size_t> last;
        SettingLine found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const SettingLine read = read_setting_line(lines[i], i == 0);
            if (read.row == &row) {
                last = i;
                found = read;
            }
        }
        if (!last) {
            appended += setting_block(row, word, eol);
            continue;
        }
        std::string& line = lines[*last];
        if (found.understood) {
            line.replace(found.value_from, found.value_to - found.value_from, word);
            continue;
        }
        // The value not understood stays, as a comment, above the carer's new choice.
        if (line.empty() || line.back() != '\n') line += eol;
        line.insert(found.start, "# ");
        line += std::string(row.key) + " = " + std::string(word) + std::string(eol);
    }
    std::string changed;
    for (const std::string& line : lines) changed += line;
    if (!appended.empty() && !changed.empty() && changed.back() != '\n') changed += eol;
    return changed + appended;
}

}  // namespace family
