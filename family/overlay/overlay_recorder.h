// The browser build's screen operations: instead of drawing the menu, top bar, feedback and
// the three summary screens on the canvas, they record what the page should show this frame.
#pragma once

#include "family/overlay/overlay_payload.h"
#include "family/ui/screen_renderer.h"

namespace family {

class OverlayRecorder final : public ScreenRenderer {
public:
    // Starts a new, empty capture (once per frame, before the engine draws).
    void reset() { m_capture = OverlayCapture{}; }
    const OverlayCapture& capture() const { return m_capture; }

    // The page shows its own menu, so there is nothing to record.
    void draw_menu() override {}
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    // The page colours the toast itself; only the text is kept.
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines,
                             bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    // The guide's long text is not sent; the page shows only the guide modal.
    void draw_license(int scroll_offset = 0) override;

private:
    OverlayCapture m_capture;
};

}  // namespace family
