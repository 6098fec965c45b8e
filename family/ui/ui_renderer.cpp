// The canvas implementation of the six screen operations. Texts come from the shared text
// cache and the veils are built once, so a screen that does not change costs only blits.
#include "family/ui/ui_renderer.h"

#include <string_view>

#include "family/helpers/senior_helpers.h"

namespace family {

namespace {

constexpr int LICENSE_TOP = 110;
constexpr int LICENSE_LINE_STEP = 24;
constexpr int LICENSE_FIRST_VISIBLE_Y = 80;
constexpr int LICENSE_BOTTOM_MARGIN = 60;

// The guide's lines at its line feeds; a feed at the very end adds no empty line and a
// carriage return before a feed belongs to the break.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

void blit(SDL_Surface* target, SDL_Surface* image, Rect at) {
    SDL_Rect destination{at.x, at.y, at.w, at.h};
    SDL_BlitSurface(image, nullptr, target, &destination);
}

}  // namespace

UIRenderer::UIRenderer(SDL_Surface* screen_surface, const TextCatalogue& language_manager,
                       const EngineConfig& config)
    : screen(screen_surface),
      lang(language_manager),
      font_large(platform::load_ui_font(config.font_sizes.large)),
      font_medium(platform::load_ui_font(config.font_sizes.medium)),
      font_small(platform::load_ui_font(config.font_sizes.small)),
      m_config(config) {}

void UIRenderer::draw_text(TTF_Font* font, const std::string& text, Color color, Anchor anchor,
                           int x, int y) {
    auto image = text_cache().render(font, text, color);
    if (!image || !screen) return;
    const int w = image->w;
    const int h = image->h;
    switch (anchor) {
        case Anchor::CENTER:
            blit(screen, image.get(), Rect::with_center(x, y, w, h));
            break;
        case Anchor::TOP_LEFT:
            blit(screen, image.get(), Rect::with_topleft(x, y, w, h));
            break;
        case Anchor::TOP_RIGHT:
            blit(screen, image.get(), Rect::with_topright(x, y, w, h));
            break;
    }
}

void UIRenderer::draw_veil(Uint8 alpha) {
    if (!screen) return;
    auto& veil = m_veils[alpha];
    if (!veil) {
        veil.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!veil) return;
        SDL_FillRect(veil.get(), nullptr, SDL_MapRGBA(veil->format, 255, 255, 255, alpha));
        SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_Rect origin{0, 0, veil->w, veil->h};
    SDL_BlitSurface(veil.get(), nullptr, screen, &origin);
}

void UIRenderer::draw_menu() {
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    draw_text(font_large.get(), lang.get_title(), colors.black, Anchor::CENTER, cx, 120);
    draw_text(font_medium.get(), lang.get_subtitle(), colors.dark_gray, Anchor::CENTER, cx, 190);
    draw_text(font_medium.get(), lang.get_text("press_space"), colors.black, Anchor::CENTER, cx,
              height() - 170);
    draw_text(font_small.get(), lang.get_text("controls"), colors.dark_gray, Anchor::CENTER, cx,
              height() - 120);
    draw_text(font_small.get(), lang.get_text("press_i"), colors.dark_gray, Anchor::CENTER, cx,
              height() - 85);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
    const auto& colors = m_config.colors;
    const Rect header{20, 16, width() - 40, 96};
    fill_rounded_rect(screen, header, colors.white, 18);
    outline_rounded_rect(screen, header, colors.panel_border, 18, 2);

    int y = 30;
    for (const auto& line : left_lines) {
        draw_text(font_small.get(), line, colors.black, Anchor::TOP_LEFT, 40, y);
        y += 30;
    }
    if (!center_line.empty()) {
        draw_text(font_medium.get(), center_line, colors.header, Anchor::CENTER, width() / 2, 54);
    }
    y = 30;
    for (const auto& line : right_lines) {
        draw_text(font_small.get(), line, colors.black, Anchor::TOP_RIGHT, width() - 40, y);
        y += 30;
    }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
    auto image = text_cache().render(font_medium.get(), text, color);
    // An empty message renders as an empty image of the font's height, framed all the same.
    const int w = image ? image->w : 0;
    const int h = image ? image->h : TTF_FontHeight(font_medium.get());
    const Rect text_rect = Rect::with_center(width() / 2, height() - 52, w, h);
    const Rect backing = text_rect.inflate(36, 20);
    fill_rounded_rect(screen, backing, m_config.colors.white, 14);
    outline_rounded_rect(screen, backing, color, 14, 3);
    if (image && screen) blit(screen, image.get(), text_rect);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool is_last_level) {
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    const int cy = height() / 2;
    draw_veil(215);
    draw_text(font_large.get(), lang.get_text("complete"), colors.success, Anchor::CENTER, cx,
              cy - 80);
    int y = cy - 20;
    for (const auto& line : summary_lines) {
        draw_text(font_medium.get(), line, colors.black, Anchor::CENTER, cx, y);
        y += 42;
    }
    draw_text(font_small.get(), lang.get_text(is_last_level ? "press_space" : "next_level"),
              colors.dark_gray, Anchor::CENTER, cx, cy + 110);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    const int cy = height() / 2;
    draw_veil(225);
    draw_text(font_large.get(), lang.get_text("all_complete"), colors.success, Anchor::CENTER, cx,
              cy - 70);
    int y = cy - 10;
    for (const auto& line : summary_lines) {
        draw_text(font_medium.get(), line, colors.black, Anchor::CENTER, cx, y);
        y += 42;
    }
    draw_text(font_small.get(), lang.get_text("menu"), colors.dark_gray, Anchor::CENTER, cx,
              cy + 115);
}

void UIRenderer::draw_license(int scroll_offset) {
    const auto& colors = m_config.colors;
    draw_text(font_large.get(), lang.get_text("license_title"), colors.black, Anchor::CENTER,
              width() / 2, 54);

    // Widened: the engine puts no upper bound on the offset.
    const long long last_visible_y = height() - LICENSE_BOTTOM_MARGIN;
    long long y = LICENSE_TOP - static_cast<long long>(scroll_offset) * LICENSE_LINE_STEP;
    for (const auto& line : split_lines(lang.get_license_text())) {
        // Lines past the bottom can never come back into view in this call.
        if (y > last_visible_y) break;
        if (y >= LICENSE_FIRST_VISIBLE_Y) {
            draw_text(font_small.get(), line.empty() ? std::string(" ") : line, colors.black,
                      Anchor::TOP_LEFT, 42, static_cast<int>(y));
        }
        y += LICENSE_LINE_STEP;
    }
    draw_text(font_small.get(), lang.get_text("press_esc"), colors.dark_gray, Anchor::CENTER,
              width() / 2, height() - 26);
}

}  // namespace family
