// The canvas renderer: every screen operation drawn on the window surface. It owns the UI font:
// one face, set to the size each text is drawn at (the three UI sizes, and the others the
// prompt fitting and study lines ask for).
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/rect.h"
#include "family/drawing/text_cache.h"
#include "family/engine/engine_config.h"
#include "family/engine/engine_texts.h"
#include "family/ui/screen_renderer.h"
#include "platform/ui_font.h"

namespace family {

class UIRenderer final : public ScreenRenderer {
public:
    // Opens the UI font; throws if not even the built-in font opens.
    // Positions are laid out for config.screen_width x config.screen_height, also when the
    // window surface is larger.
    UIRenderer(SDL_Surface* screen, const EngineTexts& lang, const EngineConfig& config);

    // The surface drawn on: the window's (which changes when the window is resized), or a
    // layer the host keeps.
    void set_screen(SDL_Surface* surface) { m_screen = surface; }
    // The areas the focus rings and feedback messages drawn since the last call cover, so that
    // a host can present (and later restore) just those.
    std::vector<core::Rect> take_moving_areas();

    void draw_menu() override;
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_feedback(const std::string& text, core::Color color, core::Rect over) override;
    void draw_fitted_feedback(const std::string& text, core::Color color, core::Rect over,
                              core::Rect text_area) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;
    void draw_notice(const std::string& heading, const std::vector<std::string>& lines) override;
    void draw_placed_text(core::Rect rect, const std::string& text, int font_size,
                          core::Color color, bool centred) override;
    void draw_labelled_button(core::Rect rect, const std::string& label, int font_size) override;
    void draw_chosen_button(core::Rect rect, const std::string& label, int font_size) override;
    void draw_text_field(core::Rect rect, const std::string& text, const std::string& composing,
                         int font_size) override;
    void clear_screen() override;
    void draw_panel(core::Rect rect, core::Color fill, int radius, int border_width) override;
    void draw_prompt(core::Rect rect, const std::string& text) override;
    void draw_text_box(core::Rect rect, const std::string& text, int font_size,
                       int weight) override;
    void draw_answer_button(core::Rect rect, const std::string& label) override;
    void draw_focus_ring(core::Rect rect) override;
    void draw_answer_mark(core::Rect button, bool right) override;
    void draw_next_button(core::Rect rect, const std::string& label) override;
    void draw_resume_line(const std::string& line, core::Rect area) override;
    void draw_top_bar_beside(const std::vector<std::string>& left_lines,
                             const std::string& center_line,
                             const std::vector<std::string>& right_lines,
                             core::Rect button) override;
    void draw_stop_button(core::Rect rect, const std::string& label) override;
    void draw_listen_button(core::Rect rect, const std::string& label) override;
    void draw_stop_confirm(core::Rect panel, const std::string& question, const std::string& body,
                           core::Rect stop_button, const std::string& stop_label,
                           core::Rect keep_button, const std::string& keep_label) override;
    std::optional<PictureSize> picture_size(const std::string& image, int max_size) override;
    void draw_picture(const std::string& image, int max_size, int x, int y) override;
    void draw_missing_picture(core::Rect rect, const std::string& prompt) override;

    // The distance between guide lines, which is also one unit of the guide's scroll offset.
    int license_line_step() const;
    // Where the guide's bottom prompt begins (the top of its line's box).
    int bottom_prompt_top() const;
    // The prompt size the fitting settles on for a text in a rectangle: from the medium size
    // down in steps of 2 until the wrapped lines fit, never below 90 % of the small size or 20.
    int fitted_prompt_size(core::Rect rect, const std::string& text);
    // The UI font at a pixel size. The face is shared by every size: what it draws and measures
    // is at the size of the latest call.
    TTF_Font* sized_font(int size);
    SDL_Surface* screen() const { return m_screen; }
    const FontSizes& font_sizes() const { return m_config.font_sizes; }
    // The colour of the play screen's texts.
    core::Color text_color() const { return m_config.colors.black; }

private:
    enum class Anchor { CENTER, TOP_LEFT, TOP_RIGHT };

    TTF_Font* large_font() { return sized_font(m_config.font_sizes.large); }
    TTF_Font* medium_font() { return sized_font(m_config.font_sizes.medium); }
    TTF_Font* small_font() { return sized_font(m_config.font_sizes.small); }
    int width() const { return m_config.screen_width; }
    int height() const { return m_config.screen_height; }
    // Renders one line and blits it with the given point of its image at (x, y).
    void draw_text(TTF_Font* font, const std::string& text, core::Color color, Anchor anchor, int x,
                   int y);
    // The feedback message's rounded box, its frame in the message's colour, and the text.
    void paint_feedback_box(SDL_Surface* target, core::Rect backing, core::Rect text_rect,
                            TextImage* image, core::Color color) const;
    // The top bar with its centre line centred at `center_x` and its right lines ending at
    // `right_edge`.
    void paint_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                       const std::vector<std::string>& right_lines, int center_x, int right_edge);
    // White at `alpha` blended over the whole W x H screen before a summary.
    void draw_veil(Uint8 alpha);

    // Blending one constant colour changes each byte of a 32-bit pixel by a function of that
    // byte alone, so SDL's own blend is learnt once per alpha and screen format into a table
    // and then applied by lookup: the same pixels as blitting the veil, several times faster.
    // Other pixel formats blit the veil surface itself.
    struct Veil {
        SurfacePtr surface;  // W x H, white at the veil's alpha; made only for other formats
        Uint32 table_format = SDL_PIXELFORMAT_UNKNOWN;
        std::array<std::array<Uint8, 256>, 4> table{};  // result byte by pixel byte position
    };
    bool learn_veil(Veil& veil, Uint8 alpha) const;
    void apply_veil(const Veil& veil) const;

    SDL_Surface* m_screen;
    const EngineTexts& m_texts;
    const EngineConfig& m_config;
    // One face for all sizes: a face of a large CJK font holds a megabyte or more of parsed
    // tables, the same at every size.
    platform::FontHandle m_font;
    int m_font_size;
    // The small size's metrics, which the guide's layout reads without drawing.
    int m_small_height;
    int m_small_line_skip;
    std::vector<core::Rect> m_moving_areas;
    // Where the menu's notice must end: above the resume line when the menu shows one.
    std::optional<int> m_notice_room_bottom;
    std::map<Uint8, Veil> m_veils;
    // The feedback box last painted, copied again while its message stays.
    static constexpr int FEEDBACK_RADIUS = 14;
    static constexpr int FEEDBACK_BORDER = 3;
    struct FeedbackBox {
        std::string text;
        core::Color color;
        core::Rect backing;
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        SurfacePtr picture;
    };
    FeedbackBox m_feedback_box;
    // The last prompt fitting, so that an unchanged prompt is not measured again.
    std::string m_fitted_text;
    core::Rect m_fitted_rect;
    int m_fitted_size = 0;
};

}  // namespace family
