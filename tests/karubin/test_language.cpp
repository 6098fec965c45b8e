// The text catalogue: lookups and their fall-back, the guide text's line structure and the
// fixed language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "karubin/language.h"

namespace karubin {
namespace {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(LanguageManager, LooksUpEveryKeyAndReturnsUnknownKeysUnchanged) {
    const LanguageManager texts;
    struct Case {
        std::string key, expected;
    };
    const Case cases[] = {
        {"correct", "맞았습니다."},
        {"wrong", "글자 그대로의 뜻이 아니라 속뜻을 찾아 보세요."},
        {"pick_answer", "속담의 속뜻을 골라 주세요."},
        {"press_space", "화면을 눌러 시작하세요"},
        {"paper_basis", std::string(PAPER_BASIS)},
        {"no_such_key", "no_such_key"},
        {"", ""},
        {"Correct", "Correct"},  // keys are case-sensitive
        {"correct ", "correct "},
        {"한글 키", "한글 키"},
        // The engine's own texts: the summaries' score lines and the page's three modals.
        {"level_score_line", "이번 단계 점수"},
        {"total_score_line", "전체 점수"},
        {"level_modal_kicker", "ROUND CLEAR"},
        {"level_modal_title", "단계를 마쳤습니다"},
        {"level_modal_body", "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다."},
        {"game_modal_kicker", "COMPLETE"},
        {"game_modal_title", "모든 단계를 마쳤습니다"},
        {"game_modal_body", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."},
        {"guide_modal_kicker", "GUIDE"},
        {"guide_modal_title", "게임 안내"},
        {"guide_modal_body", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다."},
        {"next_button", "다음 단계"},
        {"menu_button", "메인으로"},
        {"study_now", "잠시 살펴보세요."},
        {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
        {"level", "단계"},
        {"question", "문항"},
        {"score", "점수"},
        {"press_i", "I: 게임 안내"},
        {"license_title", "게임 안내"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts.get_text(c.key), c.expected) << c.key;
    }
}

TEST(Translations, HoldTheirDistinctKeysInTableOrder) {
    const std::vector<std::string> expected_keys{"press_space",
                                                 "controls",
                                                 "level",
                                                 "question",
                                                 "score",
                                                 "study_hint",
                                                 "paper_basis",
                                                 "study_now",
                                                 "study_continue",
                                                 "complete",
                                                 "all_complete",
                                                 "next_level",
                                                 "menu",
                                                 "press_i",
                                                 "license_title",
                                                 "press_esc",
                                                 "pick_answer",
                                                 "correct",
                                                 "wrong",
                                                 "level_score_line",
                                                 "total_score_line",
                                                 "level_modal_kicker",
                                                 "level_modal_title",
                                                 "level_modal_body",
                                                 "game_modal_kicker",
                                                 "game_modal_title",
                                                 "game_modal_body",
                                                 "guide_modal_kicker",
                                                 "guide_modal_title",
                                                 "guide_modal_body",
                                                 "next_button",
                                                 "menu_button"};
    std::vector<std::string> keys;
    for (const auto& [key, text] : TRANSLATIONS) {
        keys.emplace_back(key);
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(keys, expected_keys);
    // The menu shows the subtitle twice: once as the subtitle, once as the controls line.
    EXPECT_EQ(LanguageManager().get_text("controls"), GAME_SUBTITLE);
    EXPECT_NE(PAPER_BASIS.find("\xC2\xB7"), std::string_view::npos) << "middle dot U+00B7";
}

TEST(LicenseText, HasFifteenLinesWithBlanksAtTwoSevenAndTwelve) {
    const std::string text = LanguageManager().get_license_text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "카루빈 안내");
    EXPECT_EQ(lines[2], "연구 힌트");
    EXPECT_EQ(lines[7], "조작 방법");
    EXPECT_EQ(lines[14], "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.");
    const std::set<std::size_t> blank{2, 7, 12};
    const std::set<std::size_t> bulleted{4, 5, 6, 9, 10, 11};
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        EXPECT_EQ(line.empty(), blank.count(number) == 1) << "line " << number;
        EXPECT_EQ(line.rfind("- ", 0) == 0, bulleted.count(number) == 1) << "line " << number;
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
}

TEST(LanguageManager, StaysKoreanAfterToggling) {
    LanguageManager texts;
    EXPECT_EQ(texts.current_language, "ko");
    EXPECT_EQ(texts.toggle_language(), "한글 안내를 사용합니다.");
    EXPECT_EQ(texts.current_language, "ko");
    texts.current_language = "en";
    EXPECT_EQ(texts.get_current_language(), "ko") << "the log's language never follows the field";
    EXPECT_EQ(texts.get_title(), "카루빈");
    EXPECT_EQ(texts.get_subtitle(), "속담을 보고 그 속뜻을 골라 보세요.");
}

}  // namespace
}  // namespace karubin
