// Focus movement by button positions alone (no key codes, no SDL): the nearest button along the
// direction, then the best aligned, then the lowest index; the extreme row or column when
// nothing lies further; and rectangles far out near the int limits.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "family/engine/focus_movement.h"

using core::Rect;
using family::FocusDirection;

namespace {

constexpr FocusDirection L = FocusDirection::LEFT;
constexpr FocusDirection R = FocusDirection::RIGHT;
constexpr FocusDirection U = FocusDirection::UP;
constexpr FocusDirection D = FocusDirection::DOWN;

struct MoveCase {
    const char* name;
    std::vector<core::Rect> rects;
    int current;
    FocusDirection direction;
    int expected;
};

class MoveFocusTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveFocusTest, PicksTheButton) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(family::move_focus(c.rects, c.current, c.direction), c.expected) << c.name;
}

// Centres near the int limits: x + w / 2 of the right-hand one does not fit an int.
const std::vector<core::Rect> FAR_RIGHT{{INT_MAX - 300, 0, 100, 50}, {INT_MAX - 10, 0, 100, 50}};
const std::vector<core::Rect> FAR_DOWN{{0, INT_MAX - 300, 100, 50}, {0, INT_MAX - 10, 100, 50}};
const std::vector<core::Rect> FAR_LEFT{{INT_MIN, 0, 100, 50}, {INT_MIN + 200, 0, 100, 50}};
const std::vector<core::Rect> FAR_APART{{INT_MIN, 0, 100, 50}, {INT_MAX - 100, 0, 100, 50}};
const std::vector<core::Rect> GRID{
    {0, 0, 100, 50}, {120, 0, 100, 50}, {0, 70, 100, 50}, {120, 70, 100, 50}};

// A 100 x 50 button centred on (cx, cy).
core::Rect at(int cx, int cy) {
    return core::Rect::with_center(cx, cy, 100, 50);
}
const std::vector<core::Rect> ROW{at(0, 0), at(200, 0), at(400, 0), at(600, 0)};
const std::vector<core::Rect> COLUMN{at(0, 0), at(0, 139), at(0, 278), at(0, 417)};
// 0 1
// 2 3, and 4 far right on the lower row
const std::vector<core::Rect> GRID_AND_FAR{
    {0, 0, 100, 50}, {120, 0, 100, 50}, {0, 70, 100, 50}, {120, 70, 100, 50}, {400, 80, 100, 50}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveFocusTest,
    ::testing::Values(
        MoveCase{"grid right", GRID, 0, R, 1}, MoveCase{"grid down", GRID, 0, D, 2},
        MoveCase{"grid up", GRID, 3, U, 1}, MoveCase{"grid left", GRID, 3, L, 2},
        MoveCase{"grid edge stays", GRID, 1, R, 1},
        MoveCase{"far right moves right", FAR_RIGHT, 0, R, 1},
        MoveCase{"far right moves back", FAR_RIGHT, 1, L, 0},
        MoveCase{"far down moves down", FAR_DOWN, 0, D, 1},
        MoveCase{"far down moves back", FAR_DOWN, 1, U, 0},
        MoveCase{"far left moves left", FAR_LEFT, 1, L, 0},
        MoveCase{"int range apart right", FAR_APART, 0, R, 1},
        MoveCase{"int range apart left", FAR_APART, 1, L, 0},
        MoveCase{"int range apart edge stays", FAR_APART, 1, R, 1},
        MoveCase{"grid top left stays left", GRID, 0, L, 0},
        MoveCase{"grid top left stays up", GRID, 0, U, 0},
        MoveCase{"grid bottom right stays down", GRID, 3, D, 3},
        MoveCase{"row: nearest wins", ROW, 1, R, 2}, MoveCase{"column down", COLUMN, 1, D, 2},
        MoveCase{"column bottom stays", COLUMN, 3, D, 3},
        MoveCase{"column top stays", COLUMN, 0, U, 0},
        MoveCase{"column sideways stays", COLUMN, 2, R, 2},
        MoveCase{"only the far one lies further", GRID_AND_FAR, 1, R, 4},
        MoveCase{"nearer along beats the far one", GRID_AND_FAR, 2, R, 3},
        MoveCase{"far one at the edge stays", GRID_AND_FAR, 4, D, 4},
        MoveCase{"primary beats side offset", {at(0, 0), at(100, 200), at(150, 0)}, 0, R, 1},
        MoveCase{"secondary breaks the tie", {at(0, 0), at(100, 50), at(100, 0)}, 0, R, 2},
        MoveCase{"better aligned, then lower index",
                 {{0, 100, 50, 50}, {100, 40, 50, 50}, {100, 130, 50, 50}, {100, 100, 50, 50}},
                 0,
                 R,
                 3},
        MoveCase{"level is no candidate", {at(0, 0), at(0, 0), at(0, 100)}, 0, R, 0},
        MoveCase{"same centre falls back to lower", {at(0, 0), at(0, 0)}, 1, L, 0},
        MoveCase{"twins at the edge stay",
                 {{10, 10, 50, 50}, {10, 10, 50, 50}, {200, 10, 50, 50}},
                 2,
                 R,
                 2}));

TEST(MoveRectFocusTest, BadIndexesCountAsTheFirstButton) {
    EXPECT_EQ(family::move_rect_focus({}, 3, D), 0);
    EXPECT_EQ(family::move_rect_focus(GRID, std::nullopt, R), 1);
    EXPECT_EQ(family::move_rect_focus(GRID, -1, D), 2);
    EXPECT_EQ(family::move_rect_focus(GRID, 4, R), 1);
    EXPECT_EQ(family::move_rect_focus(GRID, INT_MIN, D), 2);
    EXPECT_EQ(family::move_rect_focus(FAR_RIGHT, 0, R), 1);
}

}  // namespace
