// Board and button rectangles for the screens the game runs on, one and two columns, and
// prompts of many lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "family/engine/board_layout.h"

using core::Rect;

namespace {

struct LayoutCase {
    int width, height, columns;
    std::string prompt;
    core::Rect board, prompt_area;
    std::vector<core::Rect> options;
};

class BoardLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTest, LaysOutTheBoardAndButtons) {
    const LayoutCase& c = GetParam();
    family::EngineConfig config;
    config.screen_width = c.width;
    config.screen_height = c.height;
    config.option_columns = c.columns;
    const int lines = static_cast<int>(std::count(c.prompt.begin(), c.prompt.end(), '\n')) + 1;
    const family::BoardLayout layout = family::layout_board(config, 4, lines);
    EXPECT_EQ(layout.board_rect, c.board);
    EXPECT_EQ(layout.prompt_rect, c.prompt_area);
    EXPECT_EQ(layout.option_rects, c.options);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, BoardLayoutTest,
    ::testing::Values(
        LayoutCase{1440,
                   900,
                   1,
                   "한 줄",
                   {160, 130, 1120, 172},
                   {188, 150, 1064, 132},
                   {{160, 328, 1120, 115},
                    {160, 467, 1120, 115},
                    {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}},
        LayoutCase{1440,
                   900,
                   1,
                   "이런 뜻을 가진 속담은?\n뜻",
                   {160, 130, 1120, 172},
                   {188, 150, 1064, 132},
                   {{160, 328, 1120, 115},
                    {160, 467, 1120, 115},
                    {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}},
        LayoutCase{
            1306,
            740,
            1,
            "한 줄",
            {93, 130, 1120, 172},
            {121, 150, 1064, 132},
            {{93, 328, 1120, 75}, {93, 427, 1120, 75}, {93, 526, 1120, 75}, {93, 625, 1120, 75}}},
        LayoutCase{
            1100,
            740,
            1,
            "한 줄",
            {40, 130, 1020, 172},
            {68, 150, 964, 132},
            {{40, 328, 1020, 75}, {40, 427, 1020, 75}, {40, 526, 1020, 75}, {40, 625, 1020, 75}}},
        LayoutCase{1440,
                   900,
                   2,
                   "한 줄",
                   {160, 130, 1120, 380},
                   {188, 150, 1064, 340},
                   {{160, 536, 548, 126},
                    {732, 536, 548, 126},
                    {160, 686, 548, 126},
                    {732, 686, 548, 126}}},
        // Five lines make a tall prompt: smaller buttons, a taller board.
        LayoutCase{1440,
                   900,
                   1,
                   "1\n2\n3\n4\n5",
                   {160, 130, 1120, 248},
                   {188, 150, 1064, 208},
                   {{160, 404, 1120, 96},
                    {160, 524, 1120, 96},
                    {160, 644, 1120, 96},
                    {160, 764, 1120, 96}}},
        LayoutCase{1440,
                   900,
                   1,
                   "1\n2\n3\n4",
                   {160, 130, 1120, 172},
                   {188, 150, 1064, 132},
                   {{160, 328, 1120, 115},
                    {160, 467, 1120, 115},
                    {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}}));

}  // namespace

namespace {

// The study screen's share of its board, from the table of worked values at 1440 x 900.
TEST(StudyScreenLayoutTest, WorkedValues) {
    const family::FontSizes sizes{67, 49, 34};
    struct Case {
        bool title;
        int picture_h, lines, used, room, step, size;
    };
    for (const Case& c :
         {Case{false, 0, 3, 52, 608, 82, 49}, Case{true, 260, 3, 404, 256, 82, 49},
          Case{true, 260, 6, 404, 256, 42, 34}, Case{true, 0, 8, 130, 530, 66, 44}}) {
        const auto layout = family::study_screen_layout(sizes, 660, c.title, c.picture_h, c.lines);
        EXPECT_EQ(layout.text_line, 78);
        EXPECT_EQ(layout.used, c.used);
        EXPECT_EQ(layout.room, c.room);
        EXPECT_EQ(layout.line_step, c.step);
        EXPECT_EQ(layout.line_size, c.size);
    }
}

}  // namespace
