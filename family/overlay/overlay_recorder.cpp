// The content blocks of the play screen's texts, in the page's styles.
#include "family/overlay/overlay_recorder.h"

#include <utility>

namespace family {

void OverlayRecorder::draw_prompt(core::Rect rect, const std::string& text) {
    // The page sets the prompt at the size the canvas would have fitted it to.
    draw_text_box(rect, text, m_canvas.fitted_prompt_size(rect, text), 800);
}

void OverlayRecorder::draw_text_box(core::Rect rect, const std::string& text, int font_size,
                                    int weight) {
    ContentBlock style;
    style.fontSize = font_size;
    style.fontWeight = weight;
    style.paddingX = 16;
    style.paddingY = 10;
    style.lineHeight = 1.25;
    add_block(rect, text, std::move(style));
}

void OverlayRecorder::add_button_label(core::Rect rect, const std::string& label) {
    ContentBlock style;
    style.fontSize = m_canvas.font_sizes().medium;
    style.fontWeight = 800;
    style.paddingX = 14;
    style.paddingY = 8;
    style.lineHeight = 1.15;
    add_block(rect, label, std::move(style));
}

void OverlayRecorder::draw_answer_button(core::Rect rect, const std::string& label) {
    m_canvas.draw_answer_button(rect, "");
    add_button_label(rect, label);
}

void OverlayRecorder::draw_next_button(core::Rect rect, const std::string& label) {
    m_canvas.draw_next_button(rect, "");
    add_button_label(rect, label);
}

void OverlayRecorder::add_block(core::Rect rect, const std::string& text, ContentBlock style) {
    if (text.empty()) return;
    style.x = rect.x;
    style.y = rect.y;
    style.w = rect.w;
    style.h = rect.h;
    style.text = text;
    style.color = css_color(m_canvas.text_color());
    m_content_blocks.push_back(std::move(style));
}

}  // namespace family
