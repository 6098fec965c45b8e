// The canvas implementation of the screen operations. Texts come from the shared text cache and
// the veils are built once, so a screen that does not change costs only blits.
#include "family/ui/ui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "family/drawing/focus_ring.h"
#include "family/drawing/rounded_shapes.h"
#include "family/drawing/text_wrap.h"
#include "family/ui/icon_loader.h"

namespace family {

namespace {

constexpr int LICENSE_TOP = 110;
constexpr int LICENSE_MIN_LINE_STEP = 24;
constexpr int LICENSE_FIRST_VISIBLE_Y = 80;
constexpr int LICENSE_BOTTOM_MARGIN = 60;
// The bottom prompt's centre line, counted from the bottom of the screen.
constexpr int LICENSE_BOTTOM_PROMPT_FROM_BOTTOM = 26;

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

void blit(SDL_Surface* target, TextImage& image, core::Rect at) {
    image.draw(target, at.x, at.y);
}

}  // namespace

UIRenderer::UIRenderer(SDL_Surface* screen_surface, const EngineTexts& language_manager,
                       const EngineConfig& config)
    : m_screen(screen_surface),
      m_texts(language_manager),
      m_config(config),
      m_font(platform::load_ui_font(config.font_sizes.small)),
      m_font_size(config.font_sizes.small),
      m_small_height(TTF_FontHeight(m_font.get())),
      m_small_line_skip(TTF_FontLineSkip(m_font.get())) {}

void UIRenderer::draw_text(TTF_Font* font, const std::string& text, core::Color color,
                           Anchor anchor, int x, int y) {
    auto image = text_cache().image(font, text, color);
    if (!image || !m_screen) return;
    const int w = image->w();
    const int h = image->h();
    switch (anchor) {
        case Anchor::CENTER:
            blit(m_screen, *image, core::Rect::with_center(x, y, w, h));
            break;
        case Anchor::TOP_LEFT:
            blit(m_screen, *image, core::Rect::with_topleft(x, y, w, h));
            break;
        case Anchor::TOP_RIGHT:
            blit(m_screen, *image, core::Rect::with_topright(x, y, w, h));
            break;
    }
}

namespace {

int text_width(TTF_Font* font, const std::string& text) {
    int width = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 ? width : 0;
}

// Lines of `text` no wider than `max_width`, broken after a space or a folder separator where
// one is at hand (a file's path has no spaces to break at), else between two characters.
std::vector<std::string> break_lines(const std::string& text, TTF_Font* font, int max_width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t last_break = std::string::npos;  // in `line`, just after a space or separator
    for (std::size_t i = 0; i < text.size();) {
        // One UTF-8 character.
        std::size_t length = 1;
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string character = text.substr(i, length);
        i += length;
        if (!line.empty() && text_width(font, line + character) > max_width) {
            const std::size_t cut = last_break != std::string::npos ? last_break : line.size();
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
            last_break = std::string::npos;
        }
        line += character;
        if (character == " " || character == "/" || character == "\\") last_break = line.size();
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// White at `alpha`, w x h, ready to be blended.
SurfacePtr veil_surface(int w, int h, Uint8 alpha) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return surface;
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, alpha));
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

}  // namespace

void UIRenderer::draw_veil(Uint8 alpha) {
    if (!m_screen) return;
    Veil& veil = m_veils[alpha];
    if (learn_veil(veil, alpha)) {
        apply_veil(veil);
        return;
    }
    // Other pixel formats: the veil itself, screen-sized, blended over the screen.
    if (!veil.surface) veil.surface = veil_surface(width(), height(), alpha);
    if (!veil.surface) return;
    SDL_Rect origin{0, 0, veil.surface->w, veil.surface->h};
    SDL_BlitSurface(veil.surface.get(), nullptr, m_screen, &origin);
}

bool UIRenderer::learn_veil(Veil& veil, Uint8 alpha) const {
    const Uint32 format = m_screen->format->format;
    if (veil.table_format == format) return true;
    if (m_screen->format->BytesPerPixel != 4) return false;

    // Pixel i of the strip has every byte equal to i; after the blend, byte k of pixel i is
    // what the veil makes of the value i in byte position k. A strip of the veil is all it takes.
    const SurfacePtr sample = veil_surface(256, 1, alpha);
    SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format));
    if (!sample || !strip) return false;
    auto* strip_pixels = static_cast<Uint32*>(strip->pixels);
    for (Uint32 i = 0; i < 256; ++i) strip_pixels[i] = i * 0x01010101u;
    SDL_Rect origin{0, 0, 256, 1};
    if (SDL_BlitSurface(sample.get(), nullptr, strip.get(), &origin) != 0) return false;
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            veil.table[k][i] = static_cast<Uint8>(strip_pixels[i] >> (8 * k));
        }
    }
    veil.table_format = format;
    return true;
}

void UIRenderer::apply_veil(const Veil& veil) const {
    // The same area a blit of the W x H veil at (0, 0) would cover, cut to the screen's clip
    // rectangle.
    SDL_Rect area{0, 0, width(), height()};
    if (!SDL_IntersectRect(&area, &m_screen->clip_rect, &area)) return;
    const bool locked = SDL_MUSTLOCK(m_screen) && SDL_LockSurface(m_screen) == 0;
    if (SDL_MUSTLOCK(m_screen) && !locked) return;
    // Screens are mostly runs of one colour, so the last lookup is reused while pixels repeat.
    Uint32 last_in = 0;
    Uint32 last_out = veil.table[0][0] | (Uint32{veil.table[1][0]} << 8) |
                      (Uint32{veil.table[2][0]} << 16) | (Uint32{veil.table[3][0]} << 24);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_screen->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * m_screen->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Uint32 in = row[x];
            if (in != last_in) {
                last_in = in;
                last_out = veil.table[0][in & 0xFF] |
                           (Uint32{veil.table[1][(in >> 8) & 0xFF]} << 8) |
                           (Uint32{veil.table[2][(in >> 16) & 0xFF]} << 16) |
                           (Uint32{veil.table[3][in >> 24]} << 24);
            }
            row[x] = last_out;
        }
    }
    if (locked) SDL_UnlockSurface(m_screen);
}

void UIRenderer::draw_menu() {
    m_notice_room_bottom.reset();
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    draw_text(large_font(), m_texts.title.value, colors.black, Anchor::CENTER, cx, 120);
    draw_text(medium_font(), m_texts.subtitle.value, colors.dark_gray, Anchor::CENTER, cx, 190);
    draw_text(medium_font(), m_texts.press_space.value, colors.black, Anchor::CENTER, cx,
              height() - 170);
    draw_text(small_font(), m_texts.controls.value, colors.dark_gray, Anchor::CENTER, cx,
              height() - 120);
    draw_text(small_font(), m_texts.press_i.value, colors.dark_gray, Anchor::CENTER, cx,
              height() - 85);
}

void UIRenderer::draw_notice(const std::string& heading, const std::vector<std::string>& lines) {
    // A white panel framed in the error colour, centred in the room between the subtitle and
    // the start line (from just under the subtitle when it needs more).
    const auto& colors = m_config.colors;
    constexpr int PADDING = 22;
    constexpr int MARGIN = 12;
    const int panel_w = std::min(width() - 160, 1100);
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        for (std::string& part : break_lines(line, small_font(), panel_w - 2 * PADDING)) {
            wrapped.push_back(std::move(part));
        }
    }
    const int medium_skip = TTF_FontLineSkip(medium_font());
    const int line_skip = TTF_FontLineSkip(small_font());
    const int room_top = 190 + medium_skip / 2 + MARGIN;
    const int room_bottom =
        m_notice_room_bottom.value_or(height() - 170 - medium_skip / 2) - MARGIN;
    const int lines_h = 2 * PADDING + 6 + static_cast<int>(wrapped.size()) * line_skip;
    // In a small window the heading takes the lines' size rather than run into the start line.
    TTF_Font* heading_font =
        lines_h + medium_skip <= room_bottom - room_top ? medium_font() : small_font();
    const int heading_skip = TTF_FontLineSkip(heading_font);
    const int panel_h = lines_h + heading_skip;
    const int top = room_top + std::max(0, (room_bottom - room_top - panel_h) / 2);
    const core::Rect panel{(width() - panel_w) / 2, top, panel_w, panel_h};
    fill_rounded_rect(m_screen, panel, colors.white, 18);
    outline_rounded_rect(m_screen, panel, colors.error, 18, 3);
    const int cx = panel.centerx();
    int y = panel.y + PADDING;
    draw_text(heading_font, heading, colors.error, Anchor::CENTER, cx, y + heading_skip / 2);
    y += heading_skip + 6;
    for (const std::string& line : wrapped) {
        draw_text(small_font(), line, colors.black, Anchor::CENTER, cx, y + line_skip / 2);
        y += line_skip;
    }
}

void UIRenderer::draw_placed_text(core::Rect rect, const std::string& text, int font_size,
                                  core::Color color, bool centred) {
    // No gap between lines: the settings screen's boxes are laid out for the font's own line
    // skip.
    draw_wrapped_text(m_screen, text, sized_font(font_size), color, rect, 0,
                      centred ? "center" : "left");
}

void UIRenderer::draw_labelled_button(core::Rect rect, const std::string& label, int font_size) {
    const auto& colors = m_config.colors;
    draw_button(m_screen, rect, label, sized_font(font_size), colors.white, colors.panel_border,
                colors.black);
}

void UIRenderer::draw_chosen_button(core::Rect rect, const std::string& label, int font_size) {
    const auto& colors = m_config.colors;
    // A warm fill and a thick border in the heading's colour: told apart without colour alone.
    draw_button(m_screen, rect, label, sized_font(font_size), colors.soft_blue, colors.header,
                colors.black);
    outline_rounded_rect(m_screen, rect, colors.header, 18, 6);
}

void UIRenderer::draw_text_field(core::Rect rect, const std::string& text,
                                 const std::string& composing, int font_size) {
    const auto& colors = m_config.colors;
    family::draw_panel(m_screen, rect, colors.white, colors.panel_border, 12, 3);
    if (!m_screen) return;
    TTF_Font* font = sized_font(font_size);
    constexpr int PADDING = 16;
    constexpr int CARET_W = 3;
    const int text_w = text.empty() ? 0 : text_width(font, text);
    const int composing_w = composing.empty() ? 0 : text_width(font, composing);
    const int inner_w = rect.w - 2 * PADDING;
    const int shift = std::max(0, text_w + composing_w + CARET_W + 2 - inner_w);
    const int x = rect.x + PADDING - shift;
    const int height = TTF_FontHeight(font);
    const int top = rect.centery() - height / 2;
    SDL_Rect old_clip;
    SDL_GetClipRect(m_screen, &old_clip);
    const SDL_Rect inner{rect.x + PADDING, rect.y + 3, inner_w, rect.h - 6};
    SDL_SetClipRect(m_screen, &inner);
    if (!text.empty()) draw_text(font, text, colors.black, Anchor::TOP_LEFT, x, top);
    if (!composing.empty()) {
        draw_text(font, composing, colors.black, Anchor::TOP_LEFT, x + text_w, top);
        // The underline marks what the input method has not handed over yet.
        fill_rounded_rect(m_screen, {x + text_w, top + height - 2, composing_w, 3}, colors.black,
                          0);
    }
    fill_rounded_rect(m_screen, {x + text_w + composing_w + 2, top + 4, CARET_W, height - 8},
                      colors.black, 0);
    SDL_SetClipRect(m_screen, &old_clip);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
    paint_top_bar(left_lines, center_line, right_lines, width() / 2, width() - 40);
}

void UIRenderer::draw_top_bar_beside(const std::vector<std::string>& left_lines,
                                     const std::string& center_line,
                                     const std::vector<std::string>& right_lines,
                                     core::Rect button) {
    // The right lines end left of the button, and the centre line is centred in the room
    // between the left lines and the right lines' widest.
    const int right_edge = button.x - 18;
    int left_end = 40;
    for (const auto& line : left_lines) {
        left_end = std::max(left_end, 40 + text_width(small_font(), line));
    }
    int right_start = right_edge;
    for (const auto& line : right_lines) {
        right_start = std::min(right_start, right_edge - text_width(small_font(), line));
    }
    paint_top_bar(left_lines, center_line, right_lines, (left_end + right_start) / 2, right_edge);
}

void UIRenderer::paint_top_bar(const std::vector<std::string>& left_lines,
                               const std::string& center_line,
                               const std::vector<std::string>& right_lines, int center_x,
                               int right_edge) {
    const auto& colors = m_config.colors;
    const core::Rect header{20, 16, width() - 40, 96};
    fill_rounded_rect(m_screen, header, colors.white, 18);
    outline_rounded_rect(m_screen, header, colors.panel_border, 18, 2);

    int y = 30;
    for (const auto& line : left_lines) {
        draw_text(small_font(), line, colors.black, Anchor::TOP_LEFT, 40, y);
        y += 30;
    }
    if (!center_line.empty()) {
        draw_text(medium_font(), center_line, colors.header, Anchor::CENTER, center_x, 54);
    }
    y = 30;
    for (const auto& line : right_lines) {
        draw_text(small_font(), line, colors.black, Anchor::TOP_RIGHT, right_edge, y);
        y += 30;
    }
}

void UIRenderer::draw_feedback(const std::string& text, core::Color color, core::Rect over) {
    TTF_Font* font = medium_font();
    auto image = text_cache().image(font, text, color);
    // An empty message renders as an empty image of the font's height, framed all the same.
    const int w = image ? image->w() : 0;
    const int h = image ? image->h() : TTF_FontHeight(font);
    const core::Rect text_rect = core::Rect::with_center(over.centerx(), over.centery(), w, h);
    // The box takes the question board's whole place while it shows: no answer lies under the
    // board, and the prompt is hidden whole rather than cut through by the box's edges.
    const core::Rect around_text = text_rect.inflate(36, 20);
    const bool board_holds_text = over.w >= around_text.w && over.h >= around_text.h;
    const core::Rect backing = board_holds_text ? over : around_text;
    m_moving_areas.push_back(backing);
    if (!m_screen) return;
    const Uint32 format = m_screen->format->format;
    // The box is painted once per message and copied while it stays: its look does not depend
    // on what lies under it, and a copy costs a fraction of drawing the shapes. Indexed
    // surfaces, whose colours depend on their palettes, are drawn on directly.
    FeedbackBox& box = m_feedback_box;
    const bool kept = box.picture && box.text == text && box.color == color &&
                      box.backing == backing && box.format == format;
    if (!kept) {
        box = {};
        if (!SDL_ISPIXELFORMAT_INDEXED(format)) {
            box.picture.reset(SDL_CreateRGBSurfaceWithFormat(
                0, backing.w, backing.h, m_screen->format->BitsPerPixel, format));
        }
        if (!box.picture) {
            paint_feedback_box(m_screen, backing, text_rect, image.get(), color);
            return;
        }
        paint_feedback_box(box.picture.get(), {0, 0, backing.w, backing.h},
                           {text_rect.x - backing.x, text_rect.y - backing.y, w, h}, image.get(),
                           color);
        box.text = text;
        box.color = color;
        box.backing = backing;
        box.format = format;
    }
    copy_rounded_rect(box.picture.get(), m_screen, backing.x, backing.y, FEEDBACK_RADIUS);
}

void UIRenderer::draw_fitted_feedback(const std::string& text, core::Color color, core::Rect over,
                                      core::Rect text_area) {
    m_moving_areas.push_back(over);
    if (!m_screen) return;
    fill_rounded_rect(m_screen, over, m_config.colors.white, FEEDBACK_RADIUS);
    outline_rounded_rect(m_screen, over, color, FEEDBACK_RADIUS, FEEDBACK_BORDER);
    // The message's own size when it fits, else smaller in steps, never below the small size:
    // a long answer named in the message stays inside the box rather than over an answer.
    constexpr int LINE_GAP = 4;
    const int smallest = m_config.font_sizes.small;
    int size = m_config.font_sizes.medium;
    for (; size > smallest; size -= 2) {
        TTF_Font* font = sized_font(size);
        const auto lines = wrap_text(text, font, text_area.w);
        const int height =
            static_cast<int>(lines.size()) * (TTF_FontLineSkip(font) + LINE_GAP) - LINE_GAP;
        if (height <= text_area.h) break;
    }
    draw_wrapped_text(m_screen, text, sized_font(std::max(size, smallest)), color, text_area,
                      LINE_GAP);
}

void UIRenderer::paint_feedback_box(SDL_Surface* target, core::Rect backing, core::Rect text_rect,
                                    TextImage* image, core::Color color) const {
    fill_rounded_rect(target, backing, m_config.colors.white, FEEDBACK_RADIUS);
    outline_rounded_rect(target, backing, color, FEEDBACK_RADIUS, FEEDBACK_BORDER);
    if (!image) return;
    // Inside the frame the box is certainly white, so the text need not read it back.
    const int inset =
        std::max(std::min({FEEDBACK_RADIUS, backing.w / 2, backing.h / 2}), FEEDBACK_BORDER);
    const SDL_Rect inside{backing.x + inset, backing.y + FEEDBACK_BORDER, backing.w - 2 * inset,
                          backing.h - 2 * FEEDBACK_BORDER};
    const auto& white = m_config.colors.white;
    image->draw(target, text_rect.x, text_rect.y,
                TextImage::KnownFill{
                    inside, SDL_MapRGBA(target->format, white.r, white.g, white.b, white.a)});
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines) {
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    const int cy = height() / 2;
    draw_veil(215);
    draw_text(large_font(), m_texts.complete.value, colors.success, Anchor::CENTER, cx, cy - 80);
    int y = cy - 20;
    for (const auto& line : summary_lines) {
        draw_text(medium_font(), line, colors.black, Anchor::CENTER, cx, y);
        y += 42;
    }
    draw_text(small_font(), m_texts.next_level.value, colors.dark_gray, Anchor::CENTER, cx,
              cy + 110);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
    const auto& colors = m_config.colors;
    const int cx = width() / 2;
    const int cy = height() / 2;
    draw_veil(225);
    draw_text(large_font(), m_texts.all_complete.value, colors.success, Anchor::CENTER, cx,
              cy - 70);
    int y = cy - 10;
    for (const auto& line : summary_lines) {
        draw_text(medium_font(), line, colors.black, Anchor::CENTER, cx, y);
        y += 42;
    }
    draw_text(small_font(), m_texts.menu.value, colors.dark_gray, Anchor::CENTER, cx, cy + 115);
}

int UIRenderer::license_line_step() const {
    // The small font's line skip, unless the guide's lines would then run into the bottom
    // prompt at offset 0: then as much as the room above that prompt holds, so that a player
    // without a wheel sees the whole guide. Never so little that the lines' letters touch
    // (1.25 times the font size), and never less than 24.
    const int skip = m_small_line_skip;
    const long long lines = static_cast<long long>(split_lines(m_texts.guide.value).size());
    // The last line's box ends where the bottom prompt's box (centred on its line) begins.
    const long long last_top = bottom_prompt_top() - m_small_height;
    const long long room = last_top - LICENSE_TOP;
    const int held = lines > 1 && room > 0 ? static_cast<int>(room / (lines - 1)) : skip;
    const int least =
        std::max(LICENSE_MIN_LINE_STEP, static_cast<int>(m_config.font_sizes.small * 1.25));
    return std::max(least, std::min(skip, held));
}

int UIRenderer::bottom_prompt_top() const {
    return height() - LICENSE_BOTTOM_PROMPT_FROM_BOTTOM - m_small_height / 2;
}

void UIRenderer::draw_license(int scroll_offset) {
    const auto& colors = m_config.colors;
    draw_text(large_font(), m_texts.license_title.value, colors.black, Anchor::CENTER, width() / 2,
              54);

    // Widened: the engine puts no upper bound on the offset.
    const long long last_visible_y = height() - LICENSE_BOTTOM_MARGIN;
    const int step = license_line_step();
    long long y = LICENSE_TOP - static_cast<long long>(scroll_offset) * step;
    for (const auto& line : split_lines(m_texts.guide.value)) {
        // Lines past the bottom can never come back into view in this call.
        if (y > last_visible_y) break;
        if (y >= LICENSE_FIRST_VISIBLE_Y) {
            draw_text(small_font(), line.empty() ? std::string(" ") : line, colors.black,
                      Anchor::TOP_LEFT, 42, static_cast<int>(y));
        }
        y += step;
    }
    draw_text(small_font(), m_texts.press_esc.value, colors.dark_gray, Anchor::CENTER, width() / 2,
              height() - LICENSE_BOTTOM_PROMPT_FROM_BOTTOM);
}

void UIRenderer::clear_screen() {
    if (!m_screen) return;
    const core::Color& background = m_config.colors.background;
    SDL_FillRect(m_screen, nullptr,
                 SDL_MapRGB(m_screen->format, background.r, background.g, background.b));
}

void UIRenderer::draw_panel(core::Rect rect, core::Color fill, int radius, int border_width) {
    family::draw_panel(m_screen, rect, fill, m_config.colors.panel_border, radius, border_width);
}

int UIRenderer::fitted_prompt_size(core::Rect rect, const std::string& text) {
    if (m_fitted_size != 0 && rect == m_fitted_rect && text == m_fitted_text) {
        return m_fitted_size;
    }
    const int floor = std::max(20, static_cast<int>(m_config.font_sizes.small * 0.9));
    int size = m_config.font_sizes.medium;
    while (size > floor) {
        TTF_Font* font = sized_font(size);
        const int lines = static_cast<int>(wrap_text(text, font, rect.w).size());
        if (lines * (TTF_FontLineSkip(font) + 8) - 8 <= rect.h) break;
        size -= 2;
    }
    m_fitted_rect = rect;
    m_fitted_text = text;
    m_fitted_size = size;
    return size;
}

void UIRenderer::draw_prompt(core::Rect rect, const std::string& text) {
    draw_text_box(rect, text, fitted_prompt_size(rect, text), 800);
}

void UIRenderer::draw_text_box(core::Rect rect, const std::string& text, int font_size, int) {
    // The canvas has one weight: the UI font's.
    draw_wrapped_text(m_screen, text, sized_font(font_size), m_config.colors.black, rect);
}

void UIRenderer::draw_answer_button(core::Rect rect, const std::string& label) {
    const auto& colors = m_config.colors;
    draw_button(m_screen, rect, label, medium_font(), colors.white, colors.panel_border,
                colors.black);
}

void UIRenderer::draw_focus_ring(core::Rect rect) {
    draw_rect_focus(m_screen, rect, m_config.colors.accent.value_or(DEFAULT_FOCUS_COLOR));
    // The ring is a thin band: its four sides, the top and bottom as deep as its corners.
    const core::Rect ring = focus_ring_rect(rect);
    const int corner = std::min(ring.h / 2, focus_ring_radius(ring));
    const int band = std::max(corner, FOCUS_RING_WIDTH);
    m_moving_areas.push_back({ring.x, ring.y, ring.w, band});
    m_moving_areas.push_back({ring.x, ring.bottom() - band, ring.w, band});
    m_moving_areas.push_back({ring.x, ring.y + band, FOCUS_RING_WIDTH, ring.h - 2 * band});
    m_moving_areas.push_back(
        {ring.right() - FOCUS_RING_WIDTH, ring.y + band, FOCUS_RING_WIDTH, ring.h - 2 * band});
}

void UIRenderer::draw_answer_mark(core::Rect button, bool right) {
    const auto& colors = m_config.colors;
    const core::Color color = right ? colors.success : colors.error;
    if (!m_screen) return;
    // The button's frame in the mark's colour, thicker than any border, and at its left a disc
    // with a white tick or cross: the shape tells them apart without the colour.
    outline_rounded_rect(m_screen, button, color, 18, 7);
    const int r = std::clamp(button.h * 3 / 10, 14, 34);
    const int cx = button.x + 16 + r;
    const int cy = button.centery();
    fill_rounded_rect(m_screen, {cx - r, cy - r, 2 * r, 2 * r}, color, r);
    const int stroke = std::max(4, r / 3);
    const core::Color white = colors.white;
    if (right) {
        const core::Point bend{cx - r / 6, cy + r * 2 / 5};
        fill_thick_line(m_screen, {cx - r / 2, cy}, bend, stroke, white);
        fill_thick_line(m_screen, bend, {cx + r / 2, cy - r * 2 / 5}, stroke, white);
    } else {
        const int d = r * 2 / 5;
        fill_thick_line(m_screen, {cx - d, cy - d}, {cx + d, cy + d}, stroke, white);
        fill_thick_line(m_screen, {cx - d, cy + d}, {cx + d, cy - d}, stroke, white);
    }
}

void UIRenderer::draw_next_button(core::Rect rect, const std::string& label) {
    const auto& colors = m_config.colors;
    m_moving_areas.push_back(rect);
    draw_button(m_screen, rect, label, medium_font(), colors.panel, colors.header, colors.black);
}

void UIRenderer::draw_resume_line(const std::string& line, core::Rect area) {
    draw_text(medium_font(), line, m_config.colors.black, Anchor::CENTER, area.centerx(),
              area.centery());
    m_notice_room_bottom = area.y;
}

void UIRenderer::draw_stop_button(core::Rect rect, const std::string& label) {
    const auto& colors = m_config.colors;
    draw_button(m_screen, rect, label, small_font(), colors.white, colors.panel_border,
                colors.black);
}

void UIRenderer::draw_listen_button(core::Rect rect, const std::string& label) {
    // Drawn as the stop button beside it is: the two read as the bar's pair of controls.
    const auto& colors = m_config.colors;
    draw_button(m_screen, rect, label, small_font(), colors.white, colors.panel_border,
                colors.black);
}

void UIRenderer::draw_stop_confirm(core::Rect panel, const std::string& question,
                                   const std::string& body, core::Rect stop_button,
                                   const std::string& stop_label, core::Rect keep_button,
                                   const std::string& keep_label) {
    const auto& colors = m_config.colors;
    draw_veil(215);
    fill_rounded_rect(m_screen, panel, colors.white, 24);
    outline_rounded_rect(m_screen, panel, colors.panel_border, 24, 3);
    draw_text(medium_font(), question, colors.black, Anchor::CENTER, panel.centerx(), panel.y + 64);
    draw_text(small_font(), body, colors.dark_gray, Anchor::CENTER, panel.centerx(), panel.y + 130);
    draw_button(m_screen, stop_button, stop_label, medium_font(), colors.white, colors.panel_border,
                colors.black);
    draw_button(m_screen, keep_button, keep_label, medium_font(), colors.white, colors.panel_border,
                colors.black);
}

std::vector<core::Rect> UIRenderer::take_moving_areas() {
    return std::exchange(m_moving_areas, {});
}

std::optional<PictureSize> UIRenderer::picture_size(const std::string& image, int max_size) {
    const SDL_Surface* picture = load_icon(image, max_size);
    if (picture == nullptr) return std::nullopt;
    return PictureSize{picture->w, picture->h};
}

void UIRenderer::draw_picture(const std::string& image, int max_size, int x, int y) {
    SDL_Surface* picture = load_icon(image, max_size);
    if (picture == nullptr || !m_screen) return;
    SDL_Rect place{x, y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, m_screen, &place);
}

void UIRenderer::draw_missing_picture(core::Rect rect, const std::string& prompt) {
    draw_wrapped_text(m_screen, prompt, medium_font(), m_config.colors.black, rect);
}

TTF_Font* UIRenderer::sized_font(int size) {
    if (size != m_font_size && platform::set_font_size(m_font.get(), size)) m_font_size = size;
    return m_font.get();
}

}  // namespace family
