// The shared drawing primitives on real ARGB surfaces with a real font: rounded shapes and
// their inward borders, buttons, the greedy wrap and the placement of wrapped lines.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "family/drawing/focus_ring.h"
#include "family/drawing/rounded_shapes.h"
#include "family/drawing/text_cache.h"
#include "family/drawing/text_wrap.h"
#include "family/engine/grid_rects.h"
#include "platform/ui_font.h"
#include "tests/support/surface_pixels.h"

namespace {

using core::Color;
using core::Rect;
using test_support::ink_box;
using test_support::pixel;
using test_support::raw_pixel;
using test_support::Surface;

constexpr core::Color BACKGROUND{252, 249, 244};
constexpr core::Color FILL{255, 255, 255};
constexpr core::Color BORDER{200, 40, 40};
constexpr core::Color INK{48, 50, 62};

Surface make_surface(int w, int h, core::Color background = BACKGROUND) {
    return test_support::make_surface(w, h, background);
}

// Where a line's ink lands when its image's top-left corner is at (x, y): the same image drawn
// alone on the same background.
struct LineImage {
    int w = 0, h = 0;
    core::Rect ink;
};
LineImage line_image(TTF_Font* font, const std::string& text, core::Color color,
                     core::Color background) {
    family::TextImage image(family::SurfacePtr(
        TTF_RenderUTF8_Blended(font, text.c_str(), {color.r, color.g, color.b, 255})));
    Surface canvas = make_surface(image.w(), image.h(), background);
    image.draw(canvas.get(), 0, 0);
    return {image.w(), image.h(), ink_box(canvas.get(), background).value()};
}
core::Rect ink_at(const LineImage& line, int x, int y) {
    return {line.ink.x + x, line.ink.y + y, line.ink.w, line.ink.h};
}

int text_width(TTF_Font* font, const std::string& text) {
    int w = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, nullptr);
    return w;
}

class SeniorHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_font = platform::load_ui_font(34).release(); }
    static void TearDownTestSuite() { platform::FontHandle closing(s_font); }
    static TTF_Font* s_font;
};
TTF_Font* SeniorHelpersTest::s_font = nullptr;

TEST(RoundedRectTest, FillKeepsInsideTheRectangleAndCutsTheCorners) {
    const core::Rect rect{10, 10, 100, 60};
    for (int radius : {0, 1, 7, 18, 30}) {
        auto surface = make_surface(120, 80);
        family::fill_rounded_rect(surface.get(), rect, FILL, radius);
        EXPECT_EQ(ink_box(surface.get(), BACKGROUND), rect) << radius;

        // The four corners mirror each other, and the cut-off area is that of a circle's
        // complement in the four corner squares: (4 - pi) r^2.
        int filled = 0;
        for (int y = rect.y; y < rect.bottom(); ++y) {
            for (int x = rect.x; x < rect.right(); ++x) {
                const bool on = pixel(surface.get(), x, y) == FILL;
                filled += on;
                const int mx = rect.x + rect.right() - 1 - x;
                const int my = rect.y + rect.bottom() - 1 - y;
                ASSERT_EQ(on, pixel(surface.get(), mx, y) == FILL)
                    << radius << " " << x << "," << y;
                ASSERT_EQ(on, pixel(surface.get(), x, my) == FILL)
                    << radius << " " << x << "," << y;
            }
        }
        const double cut = (4.0 - M_PI) * radius * radius;
        EXPECT_NEAR(rect.w * rect.h - filled, cut, 4.0 * radius + 1) << radius;
        EXPECT_EQ(pixel(surface.get(), rect.x, rect.y) == FILL, radius < 2) << radius;
    }
    // Radius 18: (x+3, y+3) lies outside the corner's circle, (x+6, y+6) inside.
    auto surface = make_surface(120, 80);
    family::fill_rounded_rect(surface.get(), rect, FILL, 18);
    EXPECT_EQ(pixel(surface.get(), 13, 13), BACKGROUND);
    EXPECT_EQ(pixel(surface.get(), 16, 16), FILL);
    EXPECT_EQ(pixel(surface.get(), 28, 10), FILL);
    EXPECT_EQ(pixel(surface.get(), 10, 28), FILL);
}

TEST(RoundedRectTest, OutlineGrowsInwardAndLeavesTheInsideAlone) {
    const core::Rect rect{10, 10, 100, 60};
    for (int width : {1, 2, 3, 4}) {
        const int radius = 18;
        auto outline = make_surface(120, 80);
        family::outline_rounded_rect(outline.get(), rect, BORDER, radius, width);
        auto outer = make_surface(120, 80);
        family::fill_rounded_rect(outer.get(), rect, FILL, radius);
        auto inner = make_surface(120, 80);
        family::fill_rounded_rect(
            inner.get(), {rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width},
            FILL, radius - width);
        // The band and the shrunk shape share no pixel and together make up the whole shape.
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 120; ++x) {
                const bool band = pixel(outline.get(), x, y) == BORDER;
                const bool hole = pixel(inner.get(), x, y) == FILL;
                ASSERT_FALSE(band && hole) << width << " " << x << "," << y;
                ASSERT_EQ(band || hole, pixel(outer.get(), x, y) == FILL)
                    << width << " " << x << "," << y;
            }
        }
        // On the straight edges the band is exactly `width` pixels deep.
        for (int d = 0; d < width; ++d) {
            EXPECT_EQ(pixel(outline.get(), rect.x + d, 40), BORDER);
            EXPECT_EQ(pixel(outline.get(), rect.right() - 1 - d, 40), BORDER);
            EXPECT_EQ(pixel(outline.get(), 60, rect.y + d), BORDER);
            EXPECT_EQ(pixel(outline.get(), 60, rect.bottom() - 1 - d), BORDER);
        }
        EXPECT_EQ(pixel(outline.get(), rect.x + width, 40), BACKGROUND);
        EXPECT_EQ(pixel(outline.get(), 60, rect.y + width), BACKGROUND);
    }
    // A border wider than half the rectangle fills it.
    auto thick = make_surface(40, 40);
    family::outline_rounded_rect(thick.get(), {5, 5, 20, 10}, BORDER, 0, 6);
    EXPECT_EQ(pixel(thick.get(), 15, 10), BORDER);
    EXPECT_EQ(ink_box(thick.get(), BACKGROUND), (core::Rect{5, 5, 20, 10}));
}

TEST(RoundedRectTest, PanelBorderIsDrawnOverTheFill) {
    auto surface = make_surface(200, 100);
    family::draw_panel(surface.get(), {20, 10, 160, 80}, FILL, BORDER);  // radius 20, width 2
    EXPECT_EQ(pixel(surface.get(), 20, 50), BORDER);
    EXPECT_EQ(pixel(surface.get(), 21, 50), BORDER);
    EXPECT_EQ(pixel(surface.get(), 22, 50), FILL);
    EXPECT_EQ(pixel(surface.get(), 100, 88), BORDER);
    EXPECT_EQ(pixel(surface.get(), 100, 87), FILL);
    EXPECT_EQ(pixel(surface.get(), 20, 10), BACKGROUND);
    EXPECT_EQ(ink_box(surface.get(), BACKGROUND), (core::Rect{20, 10, 160, 80}));
}

TEST_F(SeniorHelpersTest, ButtonIsAPanelWithItsLabelCentred) {
    const core::Rect rect{40, 30, 400, 120};
    auto panel_only = make_surface(480, 200);
    family::draw_panel(panel_only.get(), rect, FILL, BORDER, 18, 3);

    auto empty = make_surface(480, 200);
    family::draw_button(empty.get(), rect, "", s_font, FILL, BORDER, INK);
    EXPECT_EQ(std::memcmp(empty->pixels, panel_only->pixels,
                          static_cast<size_t>(empty->pitch * empty->h)),
              0);
    EXPECT_EQ(pixel(empty.get(), 42, 90), BORDER);
    EXPECT_EQ(pixel(empty.get(), 43, 90), FILL);

    const std::string label = "등잔 밑이 어둡다";
    auto labelled = make_surface(480, 200);
    family::draw_button(labelled.get(), rect, label, s_font, FILL, BORDER, INK);
    const auto line = line_image(s_font, label, INK, FILL);
    const core::Rect image =
        core::Rect::with_center(rect.centerx(), rect.centery(), line.w, line.h);
    EXPECT_EQ(ink_box(labelled.get(), FILL, rect.inflate(-40, -8)), ink_at(line, image.x, image.y));

    // A label wider than the button runs past both edges.
    auto wide = make_surface(480, 200);
    family::draw_button(wide.get(), {200, 30, 60, 120}, label, s_font, FILL, BORDER, INK);
    const auto ink = ink_box(wide.get(), BACKGROUND).value();
    EXPECT_LT(ink.x, 200);
    EXPECT_GT(ink.right(), 260);
}

TEST_F(SeniorHelpersTest, WrapTextFillsLinesGreedily) {
    const std::string long_word = "아주긴단어입니다";
    const int word_width = text_width(s_font, long_word);
    const int pair_width = text_width(s_font, "가나 다라");
    struct Case {
        std::string text;
        int max_width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"", 500, {""}},
        {"가나\n\n다라", 500, {"가나", "", "다라"}},
        {"가나\n", 500, {"가나", ""}},
        {" \t \r", 500, {""}},
        {"  가나 \t\t 다라  ", 500, {"가나 다라"}},
        {"가나\r\n다라", 500, {"가나", "다라"}},
        {"가나 다라", pair_width, {"가나 다라"}},
        {"가나 다라", pair_width - 1, {"가나", "다라"}},
        {"짧은 " + long_word + " 끝", word_width - 1, {"짧은", long_word, "끝"}},
        {long_word + " 끝", word_width - 1, {long_word, "끝"}},
        {"이런 뜻을 가진 속담은?\n가까이 있는 것을 오히려 잘 모른다",
         2000,
         {"이런 뜻을 가진 속담은?", "가까이 있는 것을 오히려 잘 모른다"}},
    };
    for (bool cached : {true, false}) {
        family::text_cache().set_enabled(cached);
        for (int round = 0; round < 2; ++round) {
            for (const auto& c : cases) {
                EXPECT_EQ(family::wrap_text(c.text, s_font, c.max_width), c.lines)
                    << "'" << c.text << "' at " << c.max_width << (cached ? " cached" : "");
            }
        }
    }
    family::text_cache().set_enabled(true);
}

TEST_F(SeniorHelpersTest, WrapTextSurvivesMalformedUtf8) {
    const std::string broken = "가\xff\xfe 나\xe3";
    const auto lines = family::wrap_text(broken, s_font, 1000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], broken);
    auto surface = make_surface(300, 100);
    family::draw_wrapped_text(surface.get(), broken, s_font, INK, {0, 0, 300, 100});
    EXPECT_TRUE(ink_box(surface.get(), BACKGROUND));
}

TEST_F(SeniorHelpersTest, WrappedTextIsCentredAsABlock) {
    const int skip = TTF_FontLineSkip(s_font);
    const auto first = line_image(s_font, "가나다", INK, BACKGROUND);
    const auto second = line_image(s_font, "라마", INK, BACKGROUND);
    struct Case {
        std::string text;
        core::Rect rect;
        std::string align;
        std::vector<int> tops;  // where each non-empty line's image starts
        bool left;
    };
    const int height = 2 * (skip + 8) - 8;
    const std::vector<Case> cases{
        // Taller rectangle: the block is centred vertically, rounded down.
        {"가나다\n라마",
         {50, 50, 400, 200},
         "center",
         {50 + (200 - height) / 2, 50 + (200 - height) / 2 + skip + 8},
         false},
        // An empty line still takes its height.
        {"가나다\n\n라마",
         {50, 20, 400, 400},
         "center",
         {20 + (400 - (3 * (skip + 8) - 8)) / 2,
          20 + (400 - (3 * (skip + 8) - 8)) / 2 + 2 * (skip + 8)},
         false},
        // Taller than the rectangle: starts at its top and runs past its bottom.
        {"가나다\n라마", {50, 60, 400, 20}, "center", {60, 60 + skip + 8}, false},
        {"가나다\n라마",
         {50, 50, 400, 200},
         "left",
         {50 + (200 - height) / 2, 50 + (200 - height) / 2 + skip + 8},
         true},
        {"가나다\n라마",
         {50, 50, 400, 200},
         "right",
         {50 + (200 - height) / 2, 50 + (200 - height) / 2 + skip + 8},
         false},
    };
    for (const auto& c : cases) {
        auto surface = make_surface(500, 500);
        family::draw_wrapped_text(surface.get(), c.text, s_font, INK, c.rect, 8, c.align);
        const LineImage* lines[] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            const auto& line = *lines[i];
            const int x = c.left ? c.rect.x : c.rect.centerx() - line.w / 2;
            const core::Rect band{0, c.tops[static_cast<size_t>(i)], 500, skip + 8};
            EXPECT_EQ(ink_box(surface.get(), BACKGROUND, band),
                      ink_at(line, x, c.tops[static_cast<size_t>(i)]))
                << c.text << " " << c.align << " line " << i;
        }
    }
}

TEST(GridRectsTest, CellsRowByRow) {
    struct Case {
        core::Rect area;
        int count, columns;
        std::optional<int> item_height;
        int gap;
        std::vector<core::Rect> expected;
    };
    const std::vector<Case> cases{
        {{0, 0, 100, 100}, 0, 2, std::nullopt, 16, {}},
        {{10, 20, 100, 200},
         5,
         2,
         std::nullopt,
         10,
         {{10, 20, 45, 60},
          {65, 20, 45, 60},
          {10, 90, 45, 60},
          {65, 90, 45, 60},
          {10, 160, 45, 60}}},
        {{0, 0, 300, 50}, 3, 3, 40, 0, {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 100, 40}}},
        // Negative space truncates towards zero: (10 - 32) / 3 is -7.
        {{0, 0, 10, 10}, 1, 3, std::nullopt, 16, {{0, 0, -7, 10}}},
        {{0, 0, 101, 101},
         4,
         2,
         std::nullopt,
         16,
         {{0, 0, 42, 42}, {58, 0, 42, 42}, {0, 58, 42, 42}, {58, 58, 42, 42}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(family::get_grid_rects(c.area, c.count, c.columns, c.item_height, c.gap),
                  c.expected)
            << c.count << " in " << c.columns;
    }
}

TEST(FocusOutlineTest, RoundedRingAndEllipseAroundTheGrownRectangle) {
    const core::Rect button{100, 100, 200, 80};  // grown by 6 on every side: (94, 94, 212, 92)
    auto ring = make_surface(400, 300);
    family::draw_focus_outline(ring.get(), button, BORDER);
    EXPECT_EQ(ink_box(ring.get(), BACKGROUND), (core::Rect{94, 94, 212, 92}));
    EXPECT_EQ(pixel(ring.get(), 97, 140), BORDER);
    EXPECT_EQ(pixel(ring.get(), 98, 140), BACKGROUND);
    EXPECT_EQ(pixel(ring.get(), 94, 94), BACKGROUND);

    auto oval = make_surface(400, 300);
    family::draw_focus_outline(oval.get(), button, BORDER, 6, 4, 20, true);
    EXPECT_EQ(ink_box(oval.get(), BACKGROUND), (core::Rect{94, 94, 212, 92}));
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(pixel(oval.get(), 94 + d, 140), BORDER);
        EXPECT_EQ(pixel(oval.get(), 200, 94 + d), BORDER);
        EXPECT_EQ(pixel(oval.get(), 200, 185 - d), BORDER);
    }
    EXPECT_EQ(pixel(oval.get(), 98, 140), BACKGROUND);
    EXPECT_EQ(pixel(oval.get(), 200, 140), BACKGROUND);
    // An ellipse leaves much more of the corner free than a radius-20 ring.
    EXPECT_EQ(pixel(oval.get(), 104, 104), BACKGROUND);
    EXPECT_EQ(pixel(ring.get(), 104, 100), BORDER);
}

}  // namespace
