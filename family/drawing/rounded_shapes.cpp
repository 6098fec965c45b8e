// Rounded rectangles, panels and buttons. SDL only fills square rectangles, so rounded shapes
// are rasterised here as horizontal spans filled with SDL_FillRect; a button's label goes through
// the shared text cache, so an unchanged label is not rasterised again.
#include "family/drawing/rounded_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "family/drawing/surface_fill.h"
#include "family/drawing/text_cache.h"

namespace family {

namespace {

int clamp_radius(core::Rect rect, int radius) {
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
    RoundedShape(core::Rect rect, int radius)
        : m_rect(rect), m_radius(clamp_radius(rect, radius)), m_insets(corner_insets(m_radius)) {}

    const core::Rect& rect() const { return m_rect; }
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

    // The shape as blocks of whole rows, visit(x0, x1, y, rows) with x1 inclusive: each
    // rounded row alone, the straight rows between the corners as one block.
    template <class Visit>
    void for_each_block(Visit&& visit) const {
        for (int y = m_rect.y; y < m_rect.y + m_radius; ++y) {
            const auto [x0, x1] = span(y);
            visit(x0, x1, y, 1);
        }
        visit(m_rect.x, m_rect.right() - 1, m_rect.y + m_radius, m_rect.h - 2 * m_radius);
        for (int y = m_rect.bottom() - m_radius; y < m_rect.bottom(); ++y) {
            const auto [x0, x1] = span(y);
            visit(x0, x1, y, 1);
        }
    }

private:
    core::Rect m_rect;
    int m_radius;
    std::vector<int> m_insets;
};

// What a freshly drawn panel certainly shows in its fill colour: clear of the border band and
// of the rounded corners. Text laid on it can then be drawn without reading the target back.
std::optional<TextImage::KnownFill> panel_interior(const SDL_Surface* target, core::Rect rect,
                                                   core::Color fill, int radius, int border_width) {
    const int inset = std::max(clamp_radius(rect, radius), border_width);
    const SDL_Rect area{rect.x + inset, rect.y + border_width, rect.w - 2 * inset,
                        rect.h - 2 * border_width};
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    return TextImage::KnownFill{area, map_color(target, fill)};
}

}  // namespace

void fill_rounded_rect(SDL_Surface* target, core::Rect rect, core::Color color, int radius) {
    if (!target) return;
    const RoundedShape shape(rect, radius);
    if (shape.empty()) return;
    const Uint32 pixel = map_color(target, color);
    shape.for_each_block(
        [&](int x0, int x1, int y, int rows) { fill_block(target, x0, x1, y, rows, pixel); });
}

void outline_rounded_rect(SDL_Surface* target, core::Rect rect, core::Color color, int radius,
                          int width) {
    if (!target || width <= 0) return;
    const RoundedShape outer(rect, radius);
    if (outer.empty()) return;
    // The band between the shape and the same shape shrunk by `width` on every side; the
    // inner corners share the outer corners' centres, so the band is `width` wide all round.
    const core::Rect inner_rect{rect.x + width, rect.y + width, rect.w - 2 * width,
                                rect.h - 2 * width};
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

void copy_rounded_rect(SDL_Surface* from, SDL_Surface* to, int x, int y, int radius) {
    if (!from || !to) return;
    const RoundedShape shape({0, 0, from->w, from->h}, radius);
    if (shape.empty()) return;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    shape.for_each_block([&](int x0, int x1, int row, int rows) {
        SDL_Rect part{x0, row, x1 - x0 + 1, rows};
        SDL_Rect at{x + x0, y + row, part.w, rows};
        SDL_BlitSurface(from, &part, to, &at);
    });
}

void draw_panel(SDL_Surface* target, core::Rect rect, core::Color fill_color,
                core::Color border_color, int radius, int border_width) {
    fill_rounded_rect(target, rect, fill_color, radius);
    outline_rounded_rect(target, rect, border_color, radius, border_width);
}

void draw_button(SDL_Surface* target, core::Rect rect, std::string_view label, TTF_Font* font,
                 core::Color fill_color, core::Color border_color, core::Color text_color) {
    constexpr int BUTTON_RADIUS = 18;
    constexpr int BUTTON_BORDER = 3;
    draw_panel(target, rect, fill_color, border_color, BUTTON_RADIUS, BUTTON_BORDER);
    if (!target) return;
    if (auto image = text_cache().image(font, label, text_color)) {
        const core::Rect at =
            core::Rect::with_center(rect.centerx(), rect.centery(), image->w(), image->h());
        image->draw(target, at.x, at.y,
                    panel_interior(target, rect, fill_color, BUTTON_RADIUS, BUTTON_BORDER));
    }
}

void fill_thick_line(SDL_Surface* target, core::Point from, core::Point to, int width,
                     core::Color color) {
    if (!target || width <= 0) return;
    const Uint32 pixel = map_color(target, color);
    const double radius = width / 2.0;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length_sq = dx * dx + dy * dy;
    const int reach = static_cast<int>(std::ceil(radius));
    // The stroke is convex, so each row's pixels within reach of the segment form one run.
    for (int y = std::min(from.y, to.y) - reach; y <= std::max(from.y, to.y) + reach; ++y) {
        int first = 0;
        int last = -1;
        for (int x = std::min(from.x, to.x) - reach; x <= std::max(from.x, to.x) + reach; ++x) {
            double t = length_sq > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / length_sq : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = from.x + t * dx - x;
            const double ey = from.y + t * dy - y;
            if (ex * ex + ey * ey > radius * radius) continue;
            if (last < first) first = x;
            last = x;
        }
        fill_block(target, first, last, y, 1, pixel);
    }
}

}  // namespace family
