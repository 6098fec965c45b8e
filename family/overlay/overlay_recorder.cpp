// Recording screen operations, the content blocks of the play screen's texts and the three
// modals the summary screens turn into.
#include "family/overlay/overlay_recorder.h"

#include <utility>

namespace family {

ModalSpec level_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines) {
    return {.modalKicker = texts.level_modal_kicker.value,
            .modalTitle = texts.level_modal_title.value,
            .modalBody = texts.level_modal_body.value,
            .modalLines = std::move(summary_lines),
            .primaryAction = "next",
            .primaryLabel = texts.next_button.value,
            .secondaryAction = "menu",
            .secondaryLabel = texts.menu_button.value};
}

ModalSpec game_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines) {
    return {.modalKicker = texts.game_modal_kicker.value,
            .modalTitle = texts.game_modal_title.value,
            .modalBody = texts.game_modal_body.value,
            .modalLines = std::move(summary_lines),
            .primaryAction = "menu",
            .primaryLabel = texts.menu_button.value,
            .secondaryAction = "",
            .secondaryLabel = ""};
}

ModalSpec guide_modal(const EngineTexts& texts) {
    return {.modalKicker = texts.guide_modal_kicker.value,
            .modalTitle = texts.guide_modal_title.value,
            .modalBody = texts.guide_modal_body.value,
            .modalLines = {},
            .primaryAction = "menu",
            .primaryLabel = texts.menu_button.value,
            .secondaryAction = "",
            .secondaryLabel = ""};
}

void OverlayRecorder::draw_top_bar(const std::vector<std::string>& left_lines,
                                   const std::string& center_line,
                                   const std::vector<std::string>& right_lines) {
    m_capture.hud = HudCapture{left_lines, center_line, right_lines};
}

void OverlayRecorder::draw_feedback(const std::string& text, Color, Rect) {
    m_capture.toast = text;
}

void OverlayRecorder::draw_level_complete(const std::vector<std::string>& summary_lines, bool) {
    m_capture.modal = level_complete_modal(m_texts, summary_lines);
}

void OverlayRecorder::draw_game_complete(const std::vector<std::string>& summary_lines) {
    m_capture.modal = game_complete_modal(m_texts, summary_lines);
}

void OverlayRecorder::draw_license(int) {
    m_capture.modal = guide_modal(m_texts);
}

void OverlayRecorder::draw_prompt(Rect rect, const std::string& text) {
    // The page sets the prompt at the size the canvas would have fitted it to.
    draw_text_box(rect, text, m_canvas.fitted_prompt_size(rect, text), 800);
}

void OverlayRecorder::draw_text_box(Rect rect, const std::string& text, int font_size, int weight) {
    ContentBlock style;
    style.fontSize = font_size;
    style.fontWeight = weight;
    style.paddingX = 16;
    style.paddingY = 10;
    style.lineHeight = 1.25;
    add_block(rect, text, std::move(style));
}

void OverlayRecorder::draw_answer_button(Rect rect, const std::string& label) {
    m_canvas.draw_answer_button(rect, "");
    ContentBlock style;
    style.fontSize = m_canvas.font_sizes().medium;
    style.fontWeight = 800;
    style.paddingX = 14;
    style.paddingY = 8;
    style.lineHeight = 1.15;
    add_block(rect, label, std::move(style));
}

void OverlayRecorder::add_block(Rect rect, const std::string& text, ContentBlock style) {
    if (text.empty()) return;
    style.x = rect.x;
    style.y = rect.y;
    style.w = rect.w;
    style.h = rect.h;
    style.text = text;
    style.color = css_color(m_canvas.text_color());
    m_capture.content_blocks.push_back(std::move(style));
}

}  // namespace family
