// The colour quiz's Korean texts.
#include "sibling_game/colour_quiz_texts.h"

namespace colour_quiz {

const family::EngineTexts& engine_texts() {
    static const family::EngineTexts texts{
        .language = "ko",
        .title = "색깔 찾기",
        .subtitle = "그림의 색깔과 이름을 짝지어 보세요.",
        .guide =
            "색깔 찾기 안내\n"
            "\n"
            "- 첫 단계에서는 네 가지 색깔을 먼저 살펴봅니다.\n"
            "- 그림을 보고 색깔의 이름을 고르거나, 이름을 보고 그림을 고릅니다.\n"
            "- 시간 제한이 없습니다.\n",
        .press_space = "화면을 누르면 시작합니다",
        .controls = "그림의 색깔을 보고 이름을 고르세요.",
        .press_i = "I: 게임 안내",
        .level = "단계",
        .question = "문제",
        .score = "점수",
        .pick_answer = "알맞은 답을 고르세요.",
        .study_now = "천천히 살펴보세요.",
        .study_continue = "화면을 누르면 넘어갑니다.",
        .correct = "잘하셨습니다!",
        .wrong = "다시 한번 살펴보세요.",
        .complete = "한 단계를 마쳤습니다.",
        .all_complete = "모두 마쳤습니다.",
        .next_level = "화면을 누르면 다음 단계로 갑니다.",
        .menu = "화면을 누르면 처음으로 돌아갑니다.",
        .license_title = "색깔 찾기 안내",
        .press_esc = "ESC 또는 화면을 누르면 돌아갑니다.",
        .level_score_line = "이 단계 점수",
        .total_score_line = "모든 단계 점수",
        .level_modal_kicker = "ROUND CLEAR",
        .level_modal_title = "한 단계를 마쳤습니다",
        .level_modal_body = "다음 단계 버튼으로 이어서 할 수 있습니다.",
        .game_modal_kicker = "COMPLETE",
        .game_modal_title = "모두 마쳤습니다",
        .game_modal_body = "처음으로 돌아가면 다시 할 수 있습니다.",
        .guide_modal_kicker = "GUIDE",
        .guide_modal_title = "색깔 찾기 안내",
        .guide_modal_body = "처음으로 버튼이나 Esc 키로 돌아갑니다.",
        .next_button = "다음 단계",
        .menu_button = "처음으로",
        .level_modal_heading = "단계 완료",
        .game_modal_heading = "모두 완료",
        .guide_modal_heading = "도움말",
        .resume_game = "이어서 하기",
        .stop_game = "그만하기",
        .stop_question = "그만하시겠어요?",
        .stop_body = "지금까지 고른 답은 기록에 남습니다.",
        .keep_playing = "계속하기",
    };
    return texts;
}

const family::TeachingTexts& teaching_texts() {
    static const family::TeachingTexts texts{
        .next = "다음",
        .right_answer = "정답은 ‘{}’입니다.",
        .wrong_by_question_kind = {{"name_the_picture", "그림의 색을 다시 한번 살펴보세요."},
                                   {"pick_the_picture", "이름에 맞는 색을 다시 찾아 보세요."},
                                   {"colour_of_a_thing", "그 물건의 색을 떠올려 보세요."}},
        .wrong_by_chosen_kind = {{"other_colour", "다른 색을 고르셨어요. 다시 한번 살펴보세요."}},
        .header_by_question_kind = {{"name_the_picture", "그림의 색 이름을 고르세요."},
                                    {"pick_the_picture", "이름에 맞는 색을 고르세요."}},
    };
    return texts;
}

}  // namespace colour_quiz
