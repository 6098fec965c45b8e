// The canvas renderer: menu, top bar, feedback message, level and game summaries and the
// guide, drawn on the window surface. It owns the three UI fonts the engine also draws with.
#pragma once

#include <SDL.h>

#include <array>
#include <map>

#include "family/engine/engine_config.h"
#include "family/engine/text_catalogue.h"
#include "family/ui/screen_renderer.h"
#include "family/ui/text_cache.h"
#include "platform/ui_font.h"

namespace family {

class UIRenderer final : public ScreenRenderer {
public:
    // Opens the fonts large, medium, small; throws if not even the built-in font opens.
    // Positions are laid out for config.screen_width x config.screen_height, also when the
    // window surface is larger.
    UIRenderer(SDL_Surface* screen, const TextCatalogue& lang, const EngineConfig& config);

    // The window surface changes when the window is resized.
    void set_screen(SDL_Surface* surface) { screen = surface; }

    void draw_menu() override;
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines,
                             bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;
    // The distance between guide lines, which is also one unit of the guide's scroll offset.
    int license_line_step() const;

    SDL_Surface* screen;
    const TextCatalogue& lang;
    platform::FontHandle font_large;
    platform::FontHandle font_medium;
    platform::FontHandle font_small;

private:
    enum class Anchor { CENTER, TOP_LEFT, TOP_RIGHT };

    int width() const { return m_config.screen_width; }
    int height() const { return m_config.screen_height; }
    // Renders one line and blits it with the given point of its image at (x, y).
    void draw_text(TTF_Font* font, const std::string& text, Color color, Anchor anchor, int x,
                   int y);
    // White at `alpha` blended over the whole W x H screen before a summary.
    void draw_veil(Uint8 alpha);

    // Blending one constant colour changes each byte of a 32-bit pixel by a function of that
    // byte alone, so SDL's own blend is learnt once per alpha and screen format into a table
    // and then applied by lookup: the same pixels as blitting the veil, several times faster.
    // Other pixel formats blit the veil surface itself.
    struct Veil {
        SurfacePtr surface;  // W x H, white at the veil's alpha
        Uint32 table_format = SDL_PIXELFORMAT_UNKNOWN;
        std::array<std::array<Uint8, 256>, 4> table{};  // result byte by pixel byte position
    };
    bool learn_veil(Veil& veil) const;
    void apply_veil(const Veil& veil) const;

    const EngineConfig& m_config;
    std::map<Uint8, Veil> m_veils;
};

}  // namespace family
