// A screen renderer that draws nothing and records what a frame asked for: each screen-level
// operation as a line in `calls` (with the texts it got), the play screen's parts in `parts`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "family/ui/screen_renderer.h"

namespace test_support {

class RecordingRenderer final : public family::ScreenRenderer {
public:
    void clear_screen() override {}
    void draw_menu() override { calls.push_back("menu"); }
    void draw_top_bar(const std::vector<std::string>& left, const std::string& center,
                      const std::vector<std::string>& right) override {
        calls.push_back("top_bar");
        top_left = left;
        top_center = center;
        top_right = right;
    }
    void draw_feedback(const std::string& text, core::Color, core::Rect) override {
        calls.push_back("feedback:" + text);
    }
    void draw_fitted_feedback(const std::string& text, core::Color, core::Rect,
                              core::Rect) override {
        calls.push_back("fitted_feedback:" + text);
    }
    void draw_level_complete(const std::vector<std::string>& lines) override {
        calls.push_back("level_complete:" + lines.at(0));
    }
    void draw_game_complete(const std::vector<std::string>& lines) override {
        calls.push_back("game_complete:" + lines.at(0));
    }
    void draw_license(int offset) override { calls.push_back("license:" + std::to_string(offset)); }

    void draw_panel(core::Rect, core::Color, int, int) override {}
    void draw_prompt(core::Rect, const std::string& text) override {
        parts.push_back("prompt:" + text);
    }
    void draw_text_box(core::Rect, const std::string& text, int, int) override {
        parts.push_back("text:" + text);
    }
    void draw_answer_button(core::Rect, const std::string& label) override {
        parts.push_back("button:" + label);
    }
    void draw_focus_ring(core::Rect) override { parts.push_back("focus"); }
    void draw_answer_mark(core::Rect, bool right) override {
        parts.push_back(right ? "mark:right" : "mark:wrong");
    }
    void draw_next_button(core::Rect, const std::string& label) override {
        parts.push_back("next:" + label);
    }
    void draw_listen_button(core::Rect, const std::string& label) override {
        parts.push_back("listen:" + label);
    }
    void draw_stop_button(core::Rect, const std::string& label) override {
        parts.push_back("stop:" + label);
    }
    // Every picture is there, 100 x 100 at most.
    std::optional<family::PictureSize> picture_size(const std::string&, int max_size) override {
        return family::PictureSize{std::min(100, max_size), std::min(100, max_size)};
    }
    void draw_picture(const std::string& image, int, int, int) override {
        parts.push_back("picture:" + image);
    }
    void draw_missing_picture(core::Rect, const std::string& prompt) override {
        parts.push_back("missing:" + prompt);
    }

    void clear() {
        calls.clear();
        parts.clear();
    }

    std::vector<std::string> calls;
    std::vector<std::string> parts;
    std::vector<std::string> top_left, top_right;
    std::string top_center;
};

}  // namespace test_support
