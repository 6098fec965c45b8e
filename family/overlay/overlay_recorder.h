// The browser build's screen renderer. The page draws the menu, the top bar, the feedback toast,
// the summaries and the guide, and lays every text of the play screen over the canvas; so this
// renderer records those for the state object, and hands only the shapes and pictures to the
// canvas renderer.
#pragma once

#include "family/engine/engine_texts.h"
#include "family/overlay/overlay_payload.h"
#include "family/ui/screen_renderer.h"
#include "family/ui/ui_renderer.h"

namespace family {

class OverlayRecorder final : public ScreenRenderer {
public:
    // `canvas` and `texts` must outlive the recorder.
    OverlayRecorder(UIRenderer& canvas, const EngineTexts& texts)
        : m_canvas(canvas), m_texts(texts) {}

    // Starts a new, empty capture (once per frame, before the engine draws).
    void reset() { m_capture = OverlayCapture{}; }
    const OverlayCapture& capture() const { return m_capture; }

    void clear_screen() override { m_canvas.clear_screen(); }
    // The page shows its own menu, so there is nothing to record.
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    // The page colours the toast itself; only the text is kept.
    void draw_feedback(const std::string& text, Color color, Rect over) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines,
                             bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    // The guide's long text is not sent; the page shows only the guide modal.
    void draw_license(int scroll_offset = 0) override;

    void draw_panel(Rect rect, Color fill, int radius, int border_width) override {
        m_canvas.draw_panel(rect, fill, radius, border_width);
    }
    void draw_prompt(Rect rect, const std::string& text) override;
    void draw_text_box(Rect rect, const std::string& text, int font_size, int weight) override;
    void draw_answer_button(Rect rect, const std::string& label) override;
    void draw_focus_ring(Rect rect) override { m_canvas.draw_focus_ring(rect); }
    std::optional<PictureSize> picture_size(const std::string& image, int max_size) override {
        return m_canvas.picture_size(image, max_size);
    }
    void draw_picture(const std::string& image, int max_size, int x, int y) override {
        m_canvas.draw_picture(image, max_size, x, y);
    }
    void draw_missing_picture(Rect, const std::string&) override {}

private:
    void add_block(Rect rect, const std::string& text, ContentBlock style);

    UIRenderer& m_canvas;
    const EngineTexts& m_texts;
    OverlayCapture m_capture;
};

}  // namespace family
