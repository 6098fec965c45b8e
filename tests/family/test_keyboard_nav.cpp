// Arrow-key focus movement between buttons (both movers, and where their rules agree), and the
// focus ring's band around a button.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "family/drawing/focus_ring.h"
#include "family/drawing/keyboard_nav.h"

using core::Rect;
using family::move_rect_focus;

namespace {

// A 100 x 50 button centred on (cx, cy).
core::Rect at(int cx, int cy) {
    return core::Rect::with_center(cx, cy, 100, 50);
}

struct FocusCase {
    const char* name;
    std::vector<core::Rect> rects;
    std::optional<int> current;
    SDL_Keycode key;
    int expected;
};

class MoveRectFocusTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(MoveRectFocusTest, PicksTheButton) {
    const FocusCase& c = GetParam();
    EXPECT_EQ(move_rect_focus(c.rects, c.current, c.key), c.expected) << c.name;
}

const std::vector<core::Rect> GRID{at(0, 0), at(200, 0), at(0, 100), at(200, 100)};
const std::vector<core::Rect> ROW{at(0, 0), at(200, 0), at(400, 0), at(600, 0)};
const std::vector<core::Rect> COLUMN{at(0, 0), at(0, 139), at(0, 278), at(0, 417)};

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRectFocusTest,
    ::testing::Values(
        FocusCase{"empty list", {}, 3, SDLK_DOWN, 0},
        FocusCase{"grid 0 right", GRID, 0, SDLK_RIGHT, 1},
        FocusCase{"grid 0 down", GRID, 0, SDLK_DOWN, 2},
        FocusCase{"grid 0 left stays", GRID, 0, SDLK_LEFT, 0},
        FocusCase{"grid 0 up stays", GRID, 0, SDLK_UP, 0},
        FocusCase{"grid 3 up", GRID, 3, SDLK_UP, 1},
        FocusCase{"grid 3 left", GRID, 3, SDLK_LEFT, 2},
        FocusCase{"grid 3 right stays", GRID, 3, SDLK_RIGHT, 3},
        FocusCase{"grid 3 down stays", GRID, 3, SDLK_DOWN, 3},
        FocusCase{"no index is 0", GRID, std::nullopt, SDLK_RIGHT, 1},
        FocusCase{"negative is 0", GRID, -1, SDLK_DOWN, 2},
        FocusCase{"too large is 0", GRID, 4, SDLK_RIGHT, 1},
        FocusCase{"row: nearest wins", ROW, 1, SDLK_RIGHT, 2},
        FocusCase{"column down", COLUMN, 1, SDLK_DOWN, 2},
        FocusCase{"column bottom stays", COLUMN, 3, SDLK_DOWN, 3},
        FocusCase{"column top up stays", COLUMN, 0, SDLK_UP, 0},
        FocusCase{"column sideways stays", COLUMN, 2, SDLK_RIGHT, 2},
        FocusCase{
            "primary beats side offset", {at(0, 0), at(100, 200), at(150, 0)}, 0, SDLK_RIGHT, 1},
        FocusCase{
            "secondary breaks the tie", {at(0, 0), at(100, 50), at(100, 0)}, 0, SDLK_RIGHT, 2},
        FocusCase{"level is no candidate", {at(0, 0), at(0, 0), at(0, 100)}, 0, SDLK_RIGHT, 0},
        FocusCase{"same centre falls back to lower", {at(0, 0), at(0, 0)}, 1, SDLK_LEFT, 0},
        FocusCase{"other keys keep the index", GRID, 2, SDLK_SPACE, 2}));

// The two movers differ only in how they take a bad current index (the engine's counts it as 0,
// the siblings' clamps it). For a valid index and an arrow key they must agree: on worked
// layouts and on many generated ones, overlapping and coinciding rectangles included.
const SDL_Keycode ARROWS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};

void expect_movers_agree(const std::vector<core::Rect>& rects, const std::string& name) {
    for (int current = 0; current < static_cast<int>(rects.size()); ++current) {
        for (const SDL_Keycode key : ARROWS) {
            EXPECT_EQ(family::move_selection_by_rects(current, rects, key),
                      move_rect_focus(rects, current, key))
                << name << " from " << current << " key " << key;
        }
    }
}

TEST(FocusMoversTest, AgreeOnEveryValidIndexAndArrow) {
    expect_movers_agree(GRID, "grid");
    expect_movers_agree(ROW, "row");
    expect_movers_agree(COLUMN, "column");
    expect_movers_agree({at(0, 0), at(0, 0), at(0, 100)}, "twins");
    std::mt19937 random(20261217);
    for (int layout = 0; layout < 300; ++layout) {
        std::vector<core::Rect> rects;
        const int count = 1 + static_cast<int>(random() % 7);
        for (int i = 0; i < count; ++i) {
            // A coarse grid of positions makes equal distances and equal centres common.
            rects.push_back(core::Rect{static_cast<int>(random() % 5) * 60,
                                       static_cast<int>(random() % 5) * 40,
                                       20 + static_cast<int>(random() % 4) * 40,
                                       20 + static_cast<int>(random() % 3) * 30});
        }
        expect_movers_agree(rects, "generated " + std::to_string(layout));
    }
}

TEST(FocusMoversTest, DifferOnlyInTheirBadIndexRules) {
    EXPECT_EQ(family::move_selection_by_rects(9, GRID, SDLK_LEFT), 2);   // clamped to 3
    EXPECT_EQ(move_rect_focus(GRID, 9, SDLK_LEFT), 0);                   // counted as 0
    EXPECT_EQ(family::move_selection_by_rects(-5, GRID, SDLK_DOWN), 2);  // clamped to 0
    EXPECT_EQ(family::move_selection_by_rects(3, {}, SDLK_LEFT), 0);
}

// Centres beyond an int: computed as x + w / 2 in int, the right-hand button's centre wrapped
// round to a large negative value (and aborted under UndefinedBehaviorSanitizer).
TEST(FocusMoversTest, ButtonsNearTheIntLimitsMoveWithoutOverflow) {
    const std::vector<core::Rect> far_right{{INT_MAX - 300, 0, 100, 50},
                                            {INT_MAX - 10, 0, 100, 50}};
    const std::vector<core::Rect> far_down{{0, INT_MAX - 300, 100, 50}, {0, INT_MAX - 10, 100, 50}};
    EXPECT_EQ(family::move_selection_by_rects(0, far_right, SDLK_RIGHT), 1);
    EXPECT_EQ(family::move_selection_by_rects(1, far_right, SDLK_LEFT), 0);
    EXPECT_EQ(family::move_selection_by_rects(0, far_down, SDLK_DOWN), 1);
    EXPECT_EQ(family::move_selection_by_rects(1, far_down, SDLK_UP), 0);
    EXPECT_EQ(move_rect_focus(far_right, 0, SDLK_RIGHT), 1);
    EXPECT_EQ(move_rect_focus(far_down, 1, SDLK_UP), 0);
}

// The pixels of a surface painted by the ring, as a mask.
TEST(DrawRectFocusTest, RingOccupiesTheBandTwoToSixPixelsOutside) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xff000000);
    const core::Rect button{100, 60, 200, 80};
    family::draw_rect_focus(surface, button, {250, 191, 96});
    auto painted = [&](int x, int y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return row[x] != 0xff000000u;
    };
    const int mid_y = button.centery();
    const int mid_x = button.centerx();
    // Left, right, top and bottom edges: outside 6..3 painted, 2..1 and the button untouched.
    for (int d = 1; d <= 8; ++d) {
        const bool in_band = d >= 3 && d <= 6;
        EXPECT_EQ(painted(button.x - d, mid_y), in_band) << "left " << d;
        EXPECT_EQ(painted(button.right() - 1 + d, mid_y), in_band) << "right " << d;
        EXPECT_EQ(painted(mid_x, button.y - d), in_band) << "top " << d;
        EXPECT_EQ(painted(mid_x, button.bottom() - 1 + d), in_band) << "bottom " << d;
    }
    EXPECT_FALSE(painted(mid_x, mid_y));
    // Rounded: the ring's bounding corner stays empty.
    EXPECT_FALSE(painted(button.x - 6, button.y - 6));
    SDL_FreeSurface(surface);
}

TEST(DrawRectFocusTest, SmallButtonsGetASmallerRadiusButNeverBelowEight) {
    // A 20 x 10 button: ring 32 x 22, radius min(18, 16, 11) = 11. With radius 11 the corner
    // pixel of the ring's box is empty while a pixel 11 in along the edge is painted.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff000000);
    family::draw_rect_focus(surface, {30, 25, 20, 10}, {255, 255, 255});
    const auto* px = static_cast<const Uint32*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    const int ring_x = 24, ring_y = 19;
    EXPECT_EQ(px[ring_y * pitch + ring_x], 0xff000000u);
    EXPECT_NE(px[ring_y * pitch + ring_x + 11], 0xff000000u);
    EXPECT_EQ(px[ring_y * pitch + ring_x + 6], 0xff000000u);  // painted with radius 8
    SDL_FreeSurface(surface);
}

}  // namespace
