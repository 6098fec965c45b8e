// The browser build's screen renderer. The page draws the menu, the top bar, the feedback toast,
// the summaries and the guide from the frame description, and lays every text of the play
// screen over the canvas; so this renderer draws none of those, records the play screen's texts
// as content blocks, and hands only the shapes and pictures to the canvas renderer.
#pragma once

#include <vector>

#include "family/overlay/content_block.h"
#include "family/ui/screen_renderer.h"
#include "family/ui/ui_renderer.h"

namespace family {

class OverlayRecorder final : public ScreenRenderer {
public:
    // `canvas` must outlive the recorder.
    explicit OverlayRecorder(UIRenderer& canvas) : m_canvas(canvas) {}

    // Forgets the last frame's blocks (once per frame, before the frame is painted).
    void reset() { m_content_blocks.clear(); }
    // The texts laid over the canvas, in the order they were drawn.
    const std::vector<ContentBlock>& content_blocks() const { return m_content_blocks; }

    void clear_screen() override { m_canvas.clear_screen(); }
    // The page shows these from the frame description (the guide's long text not at all).
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>&, const std::string&,
                      const std::vector<std::string>&) override {}
    void draw_feedback(const std::string&, core::Color, core::Rect) override {}
    void draw_fitted_feedback(const std::string&, core::Color, core::Rect, core::Rect) override {}
    void draw_level_complete(const std::vector<std::string>&) override {}
    void draw_game_complete(const std::vector<std::string>&) override {}
    void draw_license(int = 0) override {}

    void draw_panel(core::Rect rect, core::Color fill, int radius, int border_width) override {
        m_canvas.draw_panel(rect, fill, radius, border_width);
    }
    void draw_prompt(core::Rect rect, const std::string& text) override;
    void draw_text_box(core::Rect rect, const std::string& text, int font_size,
                       int weight) override;
    void draw_answer_button(core::Rect rect, const std::string& label) override;
    void draw_focus_ring(core::Rect rect) override { m_canvas.draw_focus_ring(rect); }
    void draw_answer_mark(core::Rect button, bool right) override {
        m_canvas.draw_answer_mark(button, right);
    }
    // The button's shape on the canvas, its label a text block like the answers'.
    void draw_next_button(core::Rect rect, const std::string& label) override;
    // The page shows the stop button in its own top bar (the state object's stopLabel).
    void draw_stop_button(core::Rect, const std::string&) override {}
    // The page shows the "듣기" button in its own top bar too (the state object's listenLabel).
    void draw_listen_button(core::Rect, const std::string&) override {}
    std::optional<PictureSize> picture_size(const std::string& image, int max_size) override {
        return m_canvas.picture_size(image, max_size);
    }
    void draw_picture(const std::string& image, int max_size, int x, int y) override {
        m_canvas.draw_picture(image, max_size, x, y);
    }
    void draw_missing_picture(core::Rect, const std::string&) override {}

private:
    void add_block(core::Rect rect, const std::string& text, ContentBlock style);
    // A button's label as a block: the answers' and "다음"'s, set alike.
    void add_button_label(core::Rect rect, const std::string& label);

    UIRenderer& m_canvas;
    std::vector<ContentBlock> m_content_blocks;
};

}  // namespace family
