// Everything a frame draws goes through these operations. The canvas renderer draws them on the
// window surface; the browser overlay's recorder draws the shapes and pictures on the canvas
// too, but turns the texts into what the host page shows instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/color.h"
#include "core/rect.h"

namespace family {

struct PictureSize {
    int w = 0;
    int h = 0;
};

class ScreenRenderer {
public:
    virtual ~ScreenRenderer() = default;

    // The background, at the start of every frame.
    virtual void clear_screen() = 0;

    // The non-play screens and the overlays of the play screen.
    virtual void draw_menu() = 0;
    virtual void draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) = 0;
    // The message after an answer, centred over `over` (the question board, which no answer
    // button overlaps).
    virtual void draw_feedback(const std::string& text, core::Color color, core::Rect over) = 0;
    // A message a carer's setting made longer: a box over the whole of `over`, the text wrapped
    // and fitted into `text_area` inside it.
    virtual void draw_fitted_feedback(const std::string& text, core::Color color, core::Rect over,
                                      core::Rect text_area) = 0;
    virtual void draw_level_complete(const std::vector<std::string>& summary_lines) = 0;
    virtual void draw_game_complete(const std::vector<std::string>& summary_lines) = 0;
    virtual void draw_license(int scroll_offset = 0) = 0;
    // A notice on the menu for the player's carer: a heading and the lines under it. Only the
    // canvas draws it; the browser's page tells of its record in its own way.
    virtual void draw_notice(const std::string& /*heading*/,
                             const std::vector<std::string>& /*lines*/) {}
    // The desktop's settings screen and its confirmation: wrapped text in a box from its left
    // edge or centred, and a button with a one-line label. Only the canvas draws them; the page
    // has a settings dialog of its own.
    virtual void draw_placed_text(core::Rect /*rect*/, const std::string& /*text*/,
                                  int /*font_size*/, core::Color /*color*/, bool /*centred*/) {}
    virtual void draw_labelled_button(core::Rect /*rect*/, const std::string& /*label*/,
                                      int /*font_size*/) {}
    // The players list's name that the carer's buttons act on: a labelled button set apart.
    virtual void draw_chosen_button(core::Rect /*rect*/, const std::string& /*label*/,
                                    int /*font_size*/) {}
    // A field a name is typed into: `text`, then the input method's `composing` underlined, then
    // the caret; text wider than the field scrolls so that the caret stays in sight.
    virtual void draw_text_field(core::Rect /*rect*/, const std::string& /*text*/,
                                 const std::string& /*composing*/, int /*font_size*/) {}

    // The carer's settings. The menu's line offering to go on, centred in `area` (only the
    // canvas draws it; the page shows a button of its own).
    virtual void draw_resume_line(const std::string& /*line*/, core::Rect /*area*/) {}
    // The top bar with buttons at its right end, `button` the leftmost: the right lines end
    // left of it.
    virtual void draw_top_bar_beside(const std::vector<std::string>& left_lines,
                                     const std::string& center_line,
                                     const std::vector<std::string>& right_lines,
                                     core::Rect /*button*/) {
        draw_top_bar(left_lines, center_line, right_lines);
    }
    virtual void draw_stop_button(core::Rect rect, const std::string& label) = 0;
    // The "듣기" button that reads the question aloud, in the top bar beside the stop button.
    virtual void draw_listen_button(core::Rect rect, const std::string& label) = 0;
    // The question whether to stop over the dimmed screen: its panel with the question and a
    // line under it, and its two buttons. Only the canvas draws it; the page shows its dialog.
    virtual void draw_stop_confirm(core::Rect /*panel*/, const std::string& /*question*/,
                                   const std::string& /*body*/, core::Rect /*stop_button*/,
                                   const std::string& /*stop_label*/, core::Rect /*keep_button*/,
                                   const std::string& /*keep_label*/) {}

    // The play screen's parts.
    // A rounded panel with the palette's panel border.
    virtual void draw_panel(core::Rect rect, core::Color fill, int radius, int border_width) = 0;
    // The question's text at the largest size that fits the rectangle.
    virtual void draw_prompt(core::Rect rect, const std::string& text) = 0;
    // Wrapped text centred in the rectangle at a font size and weight.
    virtual void draw_text_box(core::Rect rect, const std::string& text, int font_size,
                               int weight) = 0;
    virtual void draw_answer_button(core::Rect rect, const std::string& label) = 0;
    virtual void draw_focus_ring(core::Rect rect) = 0;
    // An answer button's mark after a wrong answer: a tick on the right answer, a cross on the
    // one chosen, each a shape in its own colour.
    virtual void draw_answer_mark(core::Rect button, bool right) = 0;
    // The large button that goes on from a message waiting for the player.
    virtual void draw_next_button(core::Rect rect, const std::string& label) = 0;
    // A picture shrunk to fit `max_size`; nothing when it cannot be loaded.
    virtual std::optional<PictureSize> picture_size(const std::string& image, int max_size) = 0;
    virtual void draw_picture(const std::string& image, int max_size, int x, int y) = 0;
    // What stands in for a question's picture that could not be loaded: on the canvas its
    // prompt; the page shows nothing there.
    virtual void draw_missing_picture(core::Rect rect, const std::string& prompt) = 0;
};

}  // namespace family
