// The canvas renderer: menu, top bar, feedback message, level and game summaries and the
// guide, drawn on the window surface. It owns the three UI fonts the engine also draws with.
#pragma once

#include <SDL.h>

#include "family/engine/engine_config.h"
#include "family/engine/text_catalogue.h"
#include "family/ui/screen_renderer.h"
#include "platform/ui_font.h"

namespace family {

class UIRenderer final : public ScreenRenderer {
public:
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

    SDL_Surface* screen;
    const TextCatalogue& lang;
    platform::FontHandle font_large;
    platform::FontHandle font_medium;
    platform::FontHandle font_small;

private:
    const EngineConfig& m_config;
};

}  // namespace family
