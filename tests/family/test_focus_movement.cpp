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

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveFocusTest,
    ::testing::Values(MoveCase{"grid right", GRID, 0, R, 1}, MoveCase{"grid down", GRID, 0, D, 2},
                      MoveCase{"grid up", GRID, 3, U, 1}, MoveCase{"grid left", GRID, 3, L, 2},
                      MoveCase{"grid edge stays", GRID, 1, R, 1},
                      MoveCase{"far right moves right", FAR_RIGHT, 0, R, 1},
                      MoveCase{"far right moves back", FAR_RIGHT, 1, L, 0},
                      MoveCase{"far down moves down", FAR_DOWN, 0, D, 1},
                      MoveCase{"far down moves back", FAR_DOWN, 1, U, 0},
                      MoveCase{"far left moves left", FAR_LEFT, 1, L, 0},
                      MoveCase{"int range apart right", FAR_APART, 0, R, 1},
                      MoveCase{"int range apart left", FAR_APART, 1, L, 0},
                      MoveCase{"int range apart edge stays", FAR_APART, 1, R, 1}));

TEST(MoveRectFocusTest, BadIndexesCountAsTheFirstButton) {
    EXPECT_EQ(family::move_rect_focus({}, 3, D), 0);
    EXPECT_EQ(family::move_rect_focus(GRID, std::nullopt, R), 1);
    EXPECT_EQ(family::move_rect_focus(GRID, -1, D), 2);
    EXPECT_EQ(family::move_rect_focus(GRID, 4, R), 1);
    EXPECT_EQ(family::move_rect_focus(GRID, INT_MIN, D), 2);
    EXPECT_EQ(family::move_rect_focus(FAR_RIGHT, 0, R), 1);
}

}  // namespace
