// Drawing primitives shared by the family's games. Rounded shapes are rasterised here as
// horizontal spans filled with SDL_FillRect (SDL itself only fills square rectangles); texts
// go through the shared text cache, so unchanged texts are not rasterised again.
#include "family/helpers/senior_helpers.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "family/ui/text_cache.h"

namespace family {

namespace {

Uint32 map_color(const SDL_Surface* target, Color color) {
    return SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a);
}

// Fills columns x0..x1 (inclusive) of rows y..y+h-1; SDL clips to the surface.
void fill_block(SDL_Surface* target, int x0, int x1, int y, int h, Uint32 pixel) {
    if (x1 < x0 || h <= 0) return;
    SDL_Rect block{x0, y, x1 - x0 + 1, h};
    SDL_FillRect(target, &block, pixel);
}

int clamp_radius(Rect rect, int radius) {
    if (rect.w <= 0 || rect.h <= 0) return 0;
    return std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
}

// For each of the first `radius` rows counted from the top (or bottom) edge, how many pixels
// the rounded corner takes off the row at each end. A pixel belongs to the shape when its
// centre lies inside the corner's circle; in doubled integer units that is
// (2j + 1 - 2r)^2 + (2k + 1 - 2r)^2 <= (2r)^2 for column j and row k from the corner.
std::vector<int> corner_insets(int radius) {
    std::vector<int> insets(static_cast<std::size_t>(radius), 0);
    const long long diameter_sq = 4LL * radius * radius;
    for (int k = 0; k < radius; ++k) {
        const long long dy = 2LL * k + 1 - 2LL * radius;
        int j = 0;
        while (j < radius) {
            const long long dx = 2LL * j + 1 - 2LL * radius;
            if (dx * dx + dy * dy <= diameter_sq) break;
            ++j;
        }
        insets[static_cast<std::size_t>(k)] = j;
    }
    return insets;
}

// The columns a rounded rectangle covers on each of its rows.
class RoundedShape {
public:
    RoundedShape(Rect rect, int radius)
        : m_rect(rect), m_radius(clamp_radius(rect, radius)), m_insets(corner_insets(m_radius)) {}

    const Rect& rect() const { return m_rect; }
    int radius() const { return m_radius; }
    bool empty() const { return m_rect.w <= 0 || m_rect.h <= 0; }
    bool covers_row(int y) const { return y >= m_rect.y && y < m_rect.bottom(); }

    // Inclusive column range of row y, which must be one of the shape's rows.
    std::pair<int, int> span(int y) const {
        const int row = y - m_rect.y;
        const int from_edge = std::min(row, m_rect.h - 1 - row);
        const int inset = from_edge < m_radius ? m_insets[static_cast<std::size_t>(from_edge)] : 0;
        return {m_rect.x + inset, m_rect.right() - 1 - inset};
    }

private:
    Rect m_rect;
    int m_radius;
    std::vector<int> m_insets;
};

// Spans of the ellipse inscribed in a rectangle, by pixel centres; none when the row misses it.
std::optional<std::pair<int, int>> ellipse_span(Rect rect, int y) {
    if (rect.w <= 0 || rect.h <= 0) return std::nullopt;
    const double a = rect.w / 2.0;
    const double b = rect.h / 2.0;
    const double cx = rect.x + a;
    const double cy = rect.y + b;
    const double t = (y + 0.5 - cy) / b;
    if (t * t > 1.0) return std::nullopt;
    const double half = a * std::sqrt(1.0 - t * t);
    const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    const int x1 = static_cast<int>(std::floor(cx + half - 0.5));
    if (x1 < x0) return std::nullopt;
    return std::make_pair(x0, x1);
}

void outline_ellipse(SDL_Surface* target, Rect rect, Color color, int width) {
    if (!target || rect.w <= 0 || rect.h <= 0 || width <= 0) return;
    const Uint32 pixel = map_color(target, color);
    const Rect inner{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
    for (int y = rect.y; y < rect.bottom(); ++y) {
        const auto outer = ellipse_span(rect, y);
        if (!outer) continue;
        const auto hole = ellipse_span(inner, y);
        if (!hole) {
            fill_block(target, outer->first, outer->second, y, 1, pixel);
            continue;
        }
        fill_block(target, outer->first, hole->first - 1, y, 1, pixel);
        fill_block(target, hole->second + 1, outer->second, y, 1, pixel);
    }
}

void blit(SDL_Surface* target, TextImage& image, Rect at,
          std::optional<TextImage::KnownFill> known = std::nullopt) {
    image.draw(target, at.x, at.y, known);
}

// What a freshly drawn panel certainly shows in its fill colour: clear of the border band and
// of the rounded corners. Text laid on it can then be drawn without reading the target back.
std::optional<TextImage::KnownFill> panel_interior(const SDL_Surface* target, Rect rect, Color fill,
                                                   int radius, int border_width) {
    const int inset = std::max(clamp_radius(rect, radius), border_width);
    const SDL_Rect area{rect.x + inset, rect.y + border_width, rect.w - 2 * inset,
                        rect.h - 2 * border_width};
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    return TextImage::KnownFill{area, map_color(target, fill)};
}

bool is_white_space(char c) {
    // ASCII only: the bytes of multi-byte UTF-8 sequences are never white space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> split_words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && is_white_space(paragraph[i])) ++i;
        const std::size_t start = i;
        while (i < paragraph.size() && !is_white_space(paragraph[i])) ++i;
        if (i > start) words.push_back(paragraph.substr(start, i - start));
    }
    return words;
}

bool fits(TTF_Font* font, const std::string& line, int max_width) {
    int width = 0;
    if (!font || TTF_SizeUTF8(font, line.c_str(), &width, nullptr) != 0) return false;
    return width <= max_width;
}

std::vector<std::string> wrap_uncached(std::string_view text, TTF_Font* font, int max_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto words = split_words(paragraph);
        if (words.empty()) {
            lines.emplace_back();
        } else {
            std::string current(words.front());
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string candidate = current + " ";
                candidate += words[i];
                if (fits(font, candidate, max_width)) {
                    current = std::move(candidate);
                } else {
                    lines.push_back(std::move(current));
                    current = std::string(words[i]);
                }
            }
            lines.push_back(std::move(current));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void fill_rounded_rect(SDL_Surface* target, Rect rect, Color color, int radius) {
    if (!target) return;
    const RoundedShape shape(rect, radius);
    if (shape.empty()) return;
    const Uint32 pixel = map_color(target, color);
    const int r = shape.radius();
    for (int y = rect.y; y < rect.y + r; ++y) {
        const auto [x0, x1] = shape.span(y);
        fill_block(target, x0, x1, y, 1, pixel);
    }
    fill_block(target, rect.x, rect.right() - 1, rect.y + r, rect.h - 2 * r, pixel);
    for (int y = rect.bottom() - r; y < rect.bottom(); ++y) {
        const auto [x0, x1] = shape.span(y);
        fill_block(target, x0, x1, y, 1, pixel);
    }
}

void outline_rounded_rect(SDL_Surface* target, Rect rect, Color color, int radius, int width) {
    if (!target || width <= 0) return;
    const RoundedShape outer(rect, radius);
    if (outer.empty()) return;
    // The band between the shape and the same shape shrunk by `width` on every side; the
    // inner corners share the outer corners' centres, so the band is `width` wide all round.
    const Rect inner_rect{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
    const RoundedShape inner(inner_rect, std::max(0, outer.radius() - width));
    if (inner.empty()) {
        fill_rounded_rect(target, rect, color, outer.radius());
        return;
    }
    const Uint32 pixel = map_color(target, color);
    for (int y = rect.y; y < rect.bottom(); ++y) {
        const auto [x0, x1] = outer.span(y);
        if (!inner.covers_row(y)) {
            fill_block(target, x0, x1, y, 1, pixel);
            continue;
        }
        // Rows where neither shape is rounded are the same all the way down: one block each side.
        const bool straight = y >= rect.y + outer.radius() && y >= inner_rect.y + inner.radius() &&
                              y < inner_rect.bottom() - inner.radius() &&
                              y < rect.bottom() - outer.radius();
        const auto [i0, i1] = inner.span(y);
        if (straight) {
            const int last =
                std::min(inner_rect.bottom() - inner.radius(), rect.bottom() - outer.radius());
            fill_block(target, x0, i0 - 1, y, last - y, pixel);
            fill_block(target, i1 + 1, x1, y, last - y, pixel);
            y = last - 1;
            continue;
        }
        fill_block(target, x0, i0 - 1, y, 1, pixel);
        fill_block(target, i1 + 1, x1, y, 1, pixel);
    }
}

void draw_panel(SDL_Surface* target, Rect rect, Color fill_color, Color border_color, int radius,
                int border_width) {
    fill_rounded_rect(target, rect, fill_color, radius);
    outline_rounded_rect(target, rect, border_color, radius, border_width);
}

void draw_button(SDL_Surface* target, Rect rect, std::string_view label, TTF_Font* font,
                 Color fill_color, Color border_color, Color text_color) {
    constexpr int BUTTON_RADIUS = 18;
    constexpr int BUTTON_BORDER = 3;
    draw_panel(target, rect, fill_color, border_color, BUTTON_RADIUS, BUTTON_BORDER);
    if (!target) return;
    if (auto image = text_cache().image(font, label, text_color)) {
        blit(target, *image,
             Rect::with_center(rect.centerx(), rect.centery(), image->w(), image->h()),
             panel_interior(target, rect, fill_color, BUTTON_RADIUS, BUTTON_BORDER));
    }
}

std::vector<std::string> wrap_text(std::string_view text, TTF_Font* font, int max_width) {
    auto& cache = text_cache();
    if (auto cached = cache.find_wrap(font, text, max_width)) return std::move(*cached);
    auto lines = wrap_uncached(text, font, max_width);
    cache.store_wrap(font, text, max_width, lines);
    return lines;
}

void draw_wrapped_text(SDL_Surface* target, std::string_view text, TTF_Font* font, Color color,
                       Rect rect, int line_gap, std::string_view align) {
    if (!target || !font) return;
    const auto lines = wrap_text(text, font, rect.w);
    const int line_height = TTF_FontLineSkip(font) + line_gap;
    const int total_height = static_cast<int>(lines.size()) * line_height - line_gap;
    int y = rect.y + std::max(0, (rect.h - total_height) / 2);
    for (const auto& line : lines) {
        if (auto image = text_cache().image(font, line, color)) {
            const Rect at = align == "left" ? Rect::with_topleft(rect.x, y, image->w(), image->h())
                                            : Rect::with_center(rect.centerx(), y + image->h() / 2,
                                                                image->w(), image->h());
            blit(target, *image, at);
        }
        y += line_height;
    }
}

std::vector<Rect> get_grid_rects(Rect area_rect, int count, int columns,
                                 std::optional<int> item_height, int gap) {
    std::vector<Rect> rects;
    if (count <= 0) return rects;
    columns = std::max(1, columns);
    const int rows = std::max(1, (count + columns - 1) / columns);
    // C++ integer division truncates towards zero, as the cell sizes require.
    const int cell_width = (area_rect.w - gap * (columns - 1)) / columns;
    const int cell_height = item_height ? *item_height : (area_rect.h - gap * (rows - 1)) / rows;
    rects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        rects.push_back({area_rect.x + column * (cell_width + gap),
                         area_rect.y + row * (cell_height + gap), cell_width, cell_height});
    }
    return rects;
}

void draw_focus_outline(SDL_Surface* target, Rect rect, Color color, int padding, int border_width,
                        int border_radius, bool ellipse) {
    const Rect grown = rect.inflate(2 * padding, 2 * padding);
    if (ellipse) {
        outline_ellipse(target, grown, color, border_width);
    } else {
        outline_rounded_rect(target, grown, color, border_radius, border_width);
    }
}

int move_selection_by_rects(int current_index, const std::vector<Rect>& rects, SDL_Keycode key) {
    if (rects.empty()) return 0;
    const int count = static_cast<int>(rects.size());
    const int current = std::clamp(current_index, 0, count - 1);
    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    if (!horizontal && key != SDLK_UP && key != SDLK_DOWN) return current;
    const bool backwards = key == SDLK_LEFT || key == SDLK_UP;

    const long long cx = rects[static_cast<std::size_t>(current)].centerx();
    const long long cy = rects[static_cast<std::size_t>(current)].centery();
    auto along = [horizontal](const Rect& r) -> long long {
        return horizontal ? r.centerx() : r.centery();
    };
    auto across_distance = [&](const Rect& r) -> long long {
        return horizontal ? std::llabs(r.centery() - cy) : std::llabs(r.centerx() - cx);
    };

    // Candidates lie strictly in the key's direction: nearest along it, then across, then index.
    std::optional<std::tuple<long long, long long, int>> best;
    const long long current_along = horizontal ? cx : cy;
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const Rect& r = rects[static_cast<std::size_t>(i)];
        const long long distance = backwards ? current_along - along(r) : along(r) - current_along;
        if (distance <= 0) continue;
        const std::tuple<long long, long long, int> score{distance, across_distance(r), i};
        if (!best || score < *best) best = score;
    }
    if (best) return std::get<2>(*best);

    // Nothing further that way: the extreme rectangle on the key's axis, nearest across it;
    // the strict comparison keeps the lowest index among equals.
    int result = 0;
    for (int i = 1; i < count; ++i) {
        const Rect& r = rects[static_cast<std::size_t>(i)];
        const Rect& chosen = rects[static_cast<std::size_t>(result)];
        const auto score = std::make_pair(along(r), across_distance(r));
        const auto chosen_score = std::make_pair(along(chosen), across_distance(chosen));
        const bool better = backwards
                                ? score < chosen_score
                                : std::make_pair(score.first, -score.second) >
                                      std::make_pair(chosen_score.first, -chosen_score.second);
        if (better) result = i;
    }
    return result;
}

}  // namespace family
