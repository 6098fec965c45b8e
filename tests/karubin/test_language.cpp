// The game's texts: the Korean every text of the engine's record shows, the guide text's line
// structure and the fixed language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "karubin/language.h"

namespace karubin {
namespace {

using family::EngineTexts;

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

TEST(EngineTexts, EveryTextShowsItsKorean) {
    struct Case {
        family::RequiredText EngineTexts::*field;
        std::string expected;
    };
    const Case cases[] = {
        {&EngineTexts::language, "ko"},
        {&EngineTexts::title, "카루빈"},
        {&EngineTexts::subtitle, "속담을 보고 그 속뜻을 골라 보세요."},
        // The menu shows the subtitle twice: once as the subtitle, once as the controls line.
        {&EngineTexts::controls, "속담을 보고 그 속뜻을 골라 보세요."},
        {&EngineTexts::correct, "맞았습니다."},
        {&EngineTexts::wrong, "글자 그대로의 뜻이 아니라 속뜻을 찾아 보세요."},
        {&EngineTexts::pick_answer, "속담의 속뜻을 골라 주세요."},
        {&EngineTexts::press_space, "화면을 눌러 시작하세요"},
        {&EngineTexts::complete, "단계를 마쳤습니다."},
        {&EngineTexts::all_complete, "모든 단계를 마쳤습니다."},
        {&EngineTexts::next_level, "화면을 누르면 다음 단계로 갑니다."},
        {&EngineTexts::menu, "화면을 누르면 처음 화면으로 돌아갑니다."},
        {&EngineTexts::press_esc, "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
        // The engine's own texts: the summaries' score lines and the page's three modals.
        {&EngineTexts::level_score_line, "이번 단계 점수"},
        {&EngineTexts::total_score_line, "전체 점수"},
        {&EngineTexts::level_modal_kicker, "ROUND CLEAR"},
        {&EngineTexts::level_modal_title, "단계를 마쳤습니다"},
        {&EngineTexts::level_modal_body,
         "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다."},
        {&EngineTexts::game_modal_kicker, "COMPLETE"},
        {&EngineTexts::game_modal_title, "모든 단계를 마쳤습니다"},
        {&EngineTexts::game_modal_body, "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."},
        {&EngineTexts::guide_modal_kicker, "GUIDE"},
        {&EngineTexts::guide_modal_title, "게임 안내"},
        {&EngineTexts::guide_modal_body,
         "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다."},
        {&EngineTexts::next_button, "다음 단계"},
        {&EngineTexts::menu_button, "메인으로"},
        {&EngineTexts::level_modal_heading, "단계 완료"},
        {&EngineTexts::game_modal_heading, "게임 완료"},
        {&EngineTexts::guide_modal_heading, "도움말"},
        {&EngineTexts::study_now, "잠시 살펴보세요."},
        {&EngineTexts::study_continue, "화면을 누르거나 스페이스를 누르세요."},
        {&EngineTexts::level, "단계"},
        {&EngineTexts::question, "문항"},
        {&EngineTexts::score, "점수"},
        {&EngineTexts::press_i, "I: 게임 안내"},
        {&EngineTexts::license_title, "게임 안내"},
        {&EngineTexts::resume_game, "이어서 하기"},
        {&EngineTexts::stop_game, "그만하기"},
        {&EngineTexts::stop_question, "그만하시겠어요?"},
        {&EngineTexts::stop_body, "지금까지 푼 문제는 기록에 남습니다."},
        {&EngineTexts::keep_playing, "계속하기"},
    };
    const EngineTexts& texts = engine_texts();
    std::vector<family::RequiredText EngineTexts::*> pinned;
    for (const Case& c : cases) {
        EXPECT_EQ((texts.*c.field).value, c.expected);
        pinned.push_back(c.field);
    }
    // Every other text (the guide, checked below) is filled too.
    for (const auto& [name, field] : family::ENGINE_TEXT_FIELDS) {
        EXPECT_FALSE((texts.*field).value.empty()) << name;
        if (std::find(pinned.begin(), pinned.end(), field) == pinned.end()) {
            EXPECT_EQ(std::string(name), "guide");
        }
    }
}

TEST(LicenseText, HasFifteenLinesWithBlanksAtTwoSevenAndTwelve) {
    const std::string& text = engine_texts().guide.value;
    EXPECT_EQ(text, LICENSE_TEXT);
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

}  // namespace
}  // namespace karubin
