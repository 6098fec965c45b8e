// The carer's settings text: what a hand-edited or copied file gives, what is refused and said,
// that a written file reads back the same, and that a change touches only what changed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "family/settings/carer_settings.h"

namespace family {
namespace {

CarerSettings all_on() {
    CarerSettings settings;
    settings.show_answer = true;
    settings.feedback = FeedbackTiming::UNTIL_NEXT;
    settings.messages = true;
    settings.resume = true;
    settings.stop_button = true;
    settings.clear_colours = true;
    settings.read_aloud = ReadAloud::AUTOMATIC;
    return settings;
}

TEST(CarerSettingsText, EmptyOrCommentOnlyTextIsTodaysPlay) {
    for (const char* text : {"", "\n\n", "# 설정\n; note\n   \n", "\xEF\xBB\xBF"}) {
        const SettingsReading reading = parse_carer_settings(text);
        EXPECT_EQ(reading.settings, CarerSettings{}) << text;
        EXPECT_TRUE(reading.warnings.empty()) << text;
    }
}

struct ReadCase {
    const char* text;
    CarerSettings expected;
    std::size_t warnings;
};

TEST(CarerSettingsText, ReadsWhatPeopleWrite) {
    CarerSettings answer;
    answer.show_answer = true;
    CarerSettings three;
    three.feedback = FeedbackTiming::THREE_SECONDS;
    CarerSettings stop_and_clear;
    stop_and_clear.stop_button = true;
    stop_and_clear.clear_colours = true;
    CarerSettings on_request;
    on_request.read_aloud = ReadAloud::ON_REQUEST;
    CarerSettings automatic;
    automatic.read_aloud = ReadAloud::AUTOMATIC;

    const std::vector<ReadCase> cases{
        {"show_answer = on\n", answer, 0},
        {"show_answer=on", answer, 0},                    // no spaces, no line end
        {"\xEF\xBB\xBFshow_answer = on\r\n", answer, 0},  // saved by a Windows editor
        {"  SHOW_ANSWER  =  Yes  # 켬\n", answer, 0},     // case, spaces, a trailing comment
        {"show_answer = true\n", answer, 0},
        {"show_answer = on\nshow_answer = off\n", CarerSettings{}, 0},  // the later line wins
        {"feedback = 3s\n", three, 0},
        {"stop_button = 1\nclear_colours = on\n", stop_and_clear, 0},
        {"read_aloud = request\n", on_request, 0},
        {"Read_Aloud = AUTO\n", automatic, 0},
        {"read_aloud = no\n", CarerSettings{}, 0},
        // "on" does not say which of the two ways to read.
        {"read_aloud = on\n", CarerSettings{}, 1},
        // Unknown keys and bad values: that setting keeps its default, one line each.
        {"colour = blue\nshow_answer = on\n", answer, 1},
        {"feedback = slow\n", CarerSettings{}, 1},
        {"show_answer = on\nshow_answer = maybe\n", CarerSettings{}, 1},
        {"show_answer\n", CarerSettings{}, 1},
        {"[karubin]\nshow_answer = on\n", answer, 1},
        {"= on\nfeedback =\n", CarerSettings{}, 2},
    };
    for (const ReadCase& c : cases) {
        const SettingsReading reading = parse_carer_settings(c.text);
        EXPECT_EQ(reading.settings, c.expected) << c.text;
        EXPECT_EQ(reading.warnings.size(), c.warnings) << c.text;
    }
}

TEST(CarerSettingsText, AWarningNamesItsLineOnOneLineWhateverTheFileHolds) {
    const SettingsReading reading = parse_carer_settings(
        "show_answer = on\n\nfeedback = \x1b[31m아주 아주 아주 아주 긴 값입니다\n");
    ASSERT_EQ(reading.warnings.size(), 1U);
    const std::string& warning = reading.warnings.front();
    EXPECT_EQ(warning.rfind("3번째 줄: feedback", 0), 0U) << warning;
    EXPECT_EQ(warning.find('\x1b'), std::string::npos) << "a terminal escape reached stderr";
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_NE(warning.find("…"), std::string::npos) << "a long value is cut";
    EXPECT_NE(warning.find("brief"), std::string::npos) << "the default it falls back to";
}

TEST(CarerSettingsText, AWrittenFileReadsBackTheSameWithoutWarnings) {
    std::vector<CarerSettings> all{CarerSettings{}, all_on()};
    for (const SettingRow& row : carer_setting_rows()) {
        for (int choice = 0; choice < static_cast<int>(row.choices.size()); ++choice) {
            CarerSettings one;
            set_setting_choice(one, row.key, choice);
            all.push_back(one);
        }
    }
    for (const CarerSettings& settings : all) {
        const std::string text = format_carer_settings(settings);
        const SettingsReading reading = parse_carer_settings(text);
        EXPECT_EQ(reading.settings, settings) << text;
        EXPECT_TRUE(reading.warnings.empty()) << text;
    }
    // Every key is written, so a carer sees each setting in the file.
    const std::string text = format_carer_settings(CarerSettings{});
    for (const SettingRow& row : carer_setting_rows()) {
        EXPECT_NE(text.find(std::string(row.key) + " = " + std::string(row.choices[0].word)),
                  std::string::npos)
            << row.key;
    }
}

// A save changes what the carer changed and nothing else: the file the game wrote becomes what
// it would write now, byte for byte, and a carer's own lines stay where they were.
TEST(CarerSettingsText, AChangeTouchesOnlyTheSettingsThatChanged) {
    CarerSettings resume;
    resume.resume = true;
    CarerSettings resume_and_auto = resume;
    resume_and_auto.read_aloud = ReadAloud::AUTOMATIC;
    // Whatever is changed in a file the game wrote, the file is what the game writes for it.
    for (const auto& [before, after] :
         {std::pair{CarerSettings{}, all_on()}, std::pair{all_on(), CarerSettings{}},
          std::pair{resume, resume_and_auto}, std::pair{all_on(), all_on()}}) {
        EXPECT_EQ(change_carer_settings(format_carer_settings(before), before, after),
                  format_carer_settings(after));
    }

    struct Case {
        const char* what;
        std::string text;
        std::string changed;
    };
    const std::string block_resume =
        "\n# 이어서 하기: 처음 화면에서 지난번에 하던 단계부터 이어서 할 수 있습니다.\n"
        "# 값: off (사용 안 함) on (사용)\nresume = on\n";
    const std::vector<Case> cases{
        {"comments, unknown keys and the spelling around the value stay",
         "# 어머니용\nvolume = 11\n  Resume=no   ; 처음엔 끔\nstop_button = yes\n",
         "# 어머니용\nvolume = 11\n  Resume=on   ; 처음엔 끔\nstop_button = yes\n"},
        {"the last line of a setting is the one the game reads, and the one changed",
         "resume = on\nresume = off\n", "resume = on\nresume = on\n"},
        {"a value not understood stays as a comment above the new one",
         "resume = maybe # 나중에\nfeedback = 3s\n",
         "# resume = maybe # 나중에\nresume = on\nfeedback = 3s\n"},
        {"a setting the file lacks comes at its end as the game writes it",
         "# 우리 센터\nfeedback = 3s", "# 우리 센터\nfeedback = 3s\n" + block_resume},
        {"a file of CR LF lines gets CR LF lines", "feedback = 3s\r\nresume = maybe\r\n",
         "feedback = 3s\r\n# resume = maybe\r\nresume = on\r\n"},
        {"a byte order mark stays first", "\xEF\xBB\xBFresume = nope\n",
         "\xEF\xBB\xBF# resume = nope\nresume = on\n"},
        {"an empty file", "", block_resume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string changed = change_carer_settings(c.text, CarerSettings{}, resume);
        EXPECT_EQ(changed, c.changed);
        EXPECT_TRUE(parse_carer_settings(changed).settings.resume);
    }
    // Another copy's change, made after this one read the file, is kept.
    const std::string other = "show_answer = on\nresume = off\n";
    EXPECT_EQ(change_carer_settings(other, CarerSettings{}, resume),
              "show_answer = on\nresume = on\n");
}

TEST(CarerSettingsTable, EachRowReachesItsOwnSettingAndDefaultsAreChoiceZero) {
    const CarerSettings defaults;
    for (const SettingRow& row : carer_setting_rows()) {
        EXPECT_EQ(setting_choice(defaults, row.key), 0) << row.key;
        ASSERT_GE(row.choices.size(), 2U) << row.key;
        CarerSettings changed;
        set_setting_choice(changed, row.key, 1);
        EXPECT_NE(changed, defaults) << row.key;
        EXPECT_EQ(setting_choice(changed, row.key), 1) << row.key;
        // Only this row's setting moved: setting it back gives the defaults again.
        set_setting_choice(changed, row.key, 0);
        EXPECT_EQ(changed, defaults) << row.key;
    }
    CarerSettings unchanged;
    set_setting_choice(unchanged, "feedback", 3);
    set_setting_choice(unchanged, "feedback", -1);
    set_setting_choice(unchanged, "volume", 1);
    EXPECT_EQ(unchanged, CarerSettings{});
    EXPECT_EQ(feedback_timing_name(FeedbackTiming::UNTIL_NEXT), "next");
}

}  // namespace
}  // namespace family
