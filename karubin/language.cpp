// The game's Korean texts, filled once into the record the engine shows.
#include "karubin/language.h"

namespace karubin {

// Fifteen lines, each ended by a line break; the guide screen draws blank lines as gaps.
const std::string_view LICENSE_TEXT =
    "카루빈 안내\n"
    "\n"
    "연구 힌트\n"
    "- 속담은 글자 그대로가 아니라 그 속에 담긴 뜻으로 읽어야 합니다.\n"
    "- 생각의 폭이 좁아지면 속뜻 대신 글자 그대로의 뜻으로 받아들이게 된다는 보고가 "
    "있습니다.\n"
    "- 그래서 이 게임은 보기 가운데 하나를 일부러 '글자 그대로의 뜻'으로 두었습니다.\n"
    "\n"
    "조작 방법\n"
    "- 속담이 하나 나옵니다. 그 속뜻을 골라 누르세요.\n"
    "- 뒤 단계에서는 뜻을 먼저 보여 주고 속담을 고르는 문항도 나옵니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

const family::EngineTexts& engine_texts() {
    static const family::EngineTexts texts{
        .language = "ko",
        .title = GAME_TITLE,
        .subtitle = GAME_SUBTITLE,
        .guide = LICENSE_TEXT,
        .press_space = "화면을 눌러 시작하세요",
        // The menu shows the subtitle twice: once as the subtitle, once as the controls line.
        .controls = GAME_SUBTITLE,
        .press_i = "I: 게임 안내",
        .level = "단계",
        .question = "문항",
        .score = "점수",
        .pick_answer = "속담의 속뜻을 골라 주세요.",
        .study_now = "잠시 살펴보세요.",
        .study_continue = "화면을 누르거나 스페이스를 누르세요.",
        .correct = "맞았습니다.",
        .wrong = "글자 그대로의 뜻이 아니라 속뜻을 찾아 보세요.",
        .complete = "단계를 마쳤습니다.",
        .all_complete = "모든 단계를 마쳤습니다.",
        .next_level = "화면을 누르면 다음 단계로 갑니다.",
        .menu = "화면을 누르면 처음 화면으로 돌아갑니다.",
        .license_title = "게임 안내",
        .press_esc = "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다.",
        .level_score_line = "이번 단계 점수",
        .total_score_line = "전체 점수",
        .level_modal_kicker = "ROUND CLEAR",
        .level_modal_title = "단계를 마쳤습니다",
        .level_modal_body = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
        .game_modal_kicker = "COMPLETE",
        .game_modal_title = "모든 단계를 마쳤습니다",
        .game_modal_body = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
        .guide_modal_kicker = "GUIDE",
        .guide_modal_title = "게임 안내",
        .guide_modal_body = "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
        .next_button = "다음 단계",
        .menu_button = "메인으로",
        .level_modal_heading = "단계 완료",
        .game_modal_heading = "게임 완료",
        .guide_modal_heading = "도움말",
        .resume_game = "이어서 하기",
        .stop_game = "그만하기",
        .stop_question = "그만하시겠어요?",
        .stop_body = "지금까지 푼 문제는 기록에 남습니다.",
        .keep_playing = "계속하기",
    };
    return texts;
}

const family::TeachingTexts& teaching_texts() {
    static const family::TeachingTexts texts{
        .next = "다음",
        .right_answer = "정답은 ‘{}’입니다.",
        .wrong_by_question_kind = {{"reverse", "이 뜻에 맞는 속담은 따로 있어요."}},
        .wrong_by_chosen_kind = {{"literal", "글자 그대로의 뜻이에요. 속뜻을 찾아 보세요."},
                                 {"other", "다른 속담의 뜻이에요. 속뜻을 다시 찾아 보세요."}},
        .header_by_question_kind = {{"reverse", "뜻에 맞는 속담을 골라 주세요."}},
    };
    return texts;
}

}  // namespace karubin
