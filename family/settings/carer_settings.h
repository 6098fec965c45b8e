// The carer's settings: how play teaches (answers shown, message time, messages per mistake),
// where a game starts, a stop button, clearer colours and reading aloud. Every setting's default is
// the game as it always played, so a player whose carer changed nothing sees nothing new. The
// settings file is a small `key = value` text a centre can copy from PC to PC; the page keeps the
// same text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace family {

// How long the message after an answer stays.
enum class FeedbackTiming {
    BRIEF,          // the game's own short time (default)
    THREE_SECONDS,  // three seconds
    UNTIL_NEXT,     // until the player presses the large "다음" button
};

// Whether the questions are read aloud in Korean.
enum class ReadAloud {
    OFF,         // never (default)
    ON_REQUEST,  // when the player presses the "듣기" button or its key
    AUTOMATIC,   // each question when it shows, and the message after an answer
};

struct CarerSettings {
    // After a wrong answer: the chosen button marked with a cross, the right one with a tick,
    // and the message names it.
    bool show_answer = false;
    FeedbackTiming feedback = FeedbackTiming::BRIEF;
    // A message for each kind of mistake and a header for questions asked the other way round.
    bool messages = false;
    // The menu offers to go on at the level reached last time.
    bool resume = false;
    // A visible "그만하기" during play, with a confirmation.
    bool stop_button = false;
    // Text at least 4.5:1, focus ring and borders at least 3:1 against what they are drawn on.
    bool clear_colours = false;
    ReadAloud read_aloud = ReadAloud::OFF;

    friend bool operator==(const CarerSettings&, const CarerSettings&) = default;
};

// The settings read from a file's text, with one line for each key or value that was not
// understood (that setting keeps its default).
struct SettingsReading {
    CarerSettings settings;
    std::vector<std::string> warnings;
};

// Reads `key = value` lines: `#` and `;` start comments, blank lines, spaces around keys and
// values, CR LF and a UTF-8 byte order mark are allowed. Never throws; any text gives settings.
SettingsReading parse_carer_settings(std::string_view text);

// The file's text for `settings`: every key with its value and a comment saying what it does,
// so a carer can read and edit it; parse_carer_settings(format_carer_settings(s)) == s.
std::string format_carer_settings(const CarerSettings& settings);

// `text` (what a settings file holds) with each setting that differs between `before` and `after`
// set to its `after` value, and nothing else changed: the carer's comments, lines not
// understood, other settings, the order and the line breaks stay as they are. A setting's last
// line is the one changed (the one the reader takes); when its value was not understood, that
// line stays as a comment ("# ") and the new value follows it. A setting with no line gets the
// lines format_carer_settings() writes for it, at the end. So a file holding just what
// format_carer_settings(before) wrote becomes format_carer_settings(after), byte for byte.
std::string change_carer_settings(std::string_view text, const CarerSettings& before,
                                  const CarerSettings& after);

// One value a setting can take: the word the file writes and the Korean words a screen shows.
struct SettingChoice {
    std::string_view word;
    std::string_view label;
};

// One setting as a settings screen lists it: its key in the file, its Korean name, a short
// Korean line on what it does, and its choices (the first is the default).
struct SettingRow {
    std::string_view key;
    std::string_view label;
    std::string_view explanation;
    std::vector<SettingChoice> choices;
};

// The word the file writes for a message time: "brief", "3s" or "next".
std::string_view feedback_timing_name(FeedbackTiming timing);

// The seven settings in the order a settings screen lists them.
const std::vector<SettingRow>& carer_setting_rows();

// The index into `row.choices` a setting now has, and setting it (an index out of range is
// ignored). `key` is a row's key; an unknown key gives 0 and sets nothing.
int setting_choice(const CarerSettings& settings, std::string_view key);
void set_setting_choice(CarerSettings& settings, std::string_view key, int choice);

}  // namespace family
