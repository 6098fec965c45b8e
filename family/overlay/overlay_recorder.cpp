// Recording screen operations and the three modals they turn into.
#include "family/overlay/overlay_recorder.h"

#include <utility>

namespace family {

ModalSpec level_complete_modal(std::vector<std::string> summary_lines) {
    return {.modalKicker = "ROUND CLEAR",
            .modalTitle = "단계를 마쳤습니다",
            .modalBody = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
            .modalLines = std::move(summary_lines),
            .primaryAction = "next",
            .primaryLabel = "다음 단계",
            .secondaryAction = "menu",
            .secondaryLabel = "메인으로"};
}

ModalSpec game_complete_modal(std::vector<std::string> summary_lines) {
    return {.modalKicker = "COMPLETE",
            .modalTitle = "모든 단계를 마쳤습니다",
            .modalBody = "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
            .modalLines = std::move(summary_lines),
            .primaryAction = "menu",
            .primaryLabel = "메인으로",
            .secondaryAction = "",
            .secondaryLabel = ""};
}

ModalSpec guide_modal() {
    return {.modalKicker = "GUIDE",
            .modalTitle = "게임 안내",
            .modalBody = "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
            .modalLines = {},
            .primaryAction = "menu",
            .primaryLabel = "메인으로",
            .secondaryAction = "",
            .secondaryLabel = ""};
}

void OverlayRecorder::draw_top_bar(const std::vector<std::string>& left_lines,
                                   const std::string& center_line,
                                   const std::vector<std::string>& right_lines) {
    m_capture.hud = HudCapture{left_lines, center_line, right_lines};
}

void OverlayRecorder::draw_feedback(const std::string& text, Color) {
    m_capture.toast = text;
}

void OverlayRecorder::draw_level_complete(const std::vector<std::string>& summary_lines, bool) {
    m_capture.modal = level_complete_modal(summary_lines);
}

void OverlayRecorder::draw_game_complete(const std::vector<std::string>& summary_lines) {
    m_capture.modal = game_complete_modal(summary_lines);
}

void OverlayRecorder::draw_license(int) {
    m_capture.modal = guide_modal();
}

}  // namespace family
