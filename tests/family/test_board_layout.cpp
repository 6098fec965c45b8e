// Board and button rectangles for the screens the game runs on, one and two columns, and
// prompts of many lines.
#include <gtest/gtest.h>

#include "karubin/game.h"
#include "karubin/language.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fixture_levels.h"

using family::Rect;
using namespace test_support;

namespace {

struct LayoutCase {
    int width, height, columns;
    std::string prompt;
    Rect board, prompt_area;
    std::vector<Rect> options;
};

class BoardLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTest, LaysOutTheBoardAndButtons) {
    const LayoutCase& c = GetParam();
    TempDir logs;
    auto config = test_config(logs.path(), c.width, c.height);
    config.option_columns = c.columns;
    family::ChoiceGame game(config,
                            std::make_unique<FixtureLevels>(std::vector{text_trial(c.prompt)}),
                            std::make_unique<karubin::LanguageManager>());
    game.start_level(0);
    EXPECT_EQ(game.board_rect, c.board);
    EXPECT_EQ(game.prompt_rect, c.prompt_area);
    EXPECT_EQ(game.option_rects, c.options);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, BoardLayoutTest,
    ::testing::Values(
        LayoutCase{1440, 900, 1, "한 줄", {160, 130, 1120, 172}, {188, 150, 1064, 132},
                   {{160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}},
        LayoutCase{1440, 900, 1, "이런 뜻을 가진 속담은?\n뜻", {160, 130, 1120, 172},
                   {188, 150, 1064, 132},
                   {{160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}},
        LayoutCase{1306, 740, 1, "한 줄", {93, 130, 1120, 172}, {121, 150, 1064, 132},
                   {{93, 328, 1120, 75}, {93, 427, 1120, 75}, {93, 526, 1120, 75},
                    {93, 625, 1120, 75}}},
        LayoutCase{1100, 740, 1, "한 줄", {40, 130, 1020, 172}, {68, 150, 964, 132},
                   {{40, 328, 1020, 75}, {40, 427, 1020, 75}, {40, 526, 1020, 75},
                    {40, 625, 1020, 75}}},
        LayoutCase{1440, 900, 2, "한 줄", {160, 130, 1120, 380}, {188, 150, 1064, 340},
                   {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126},
                    {732, 686, 548, 126}}},
        // Five lines make a tall prompt: smaller buttons, a taller board.
        LayoutCase{1440, 900, 1, "1\n2\n3\n4\n5", {160, 130, 1120, 248}, {188, 150, 1064, 208},
                   {{160, 404, 1120, 96}, {160, 524, 1120, 96}, {160, 644, 1120, 96},
                    {160, 764, 1120, 96}}},
        LayoutCase{1440, 900, 1, "1\n2\n3\n4", {160, 130, 1120, 172}, {188, 150, 1064, 132},
                   {{160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115},
                    {160, 745, 1120, 115}}}));

TEST(BoardLayoutInvariants, ButtonsEndAboveTheBottomMarginAndResizingChangesNothing) {
    TempDir logs;
    for (const auto& [w, h] : {std::pair{1440, 900}, {1306, 740}, {1100, 740}, {1440, 810}}) {
        karubin::Game game(test_config(logs.path(), w, h));
        game.start_level(0);
        ASSERT_EQ(game.option_rects.size(), 4u);
        EXPECT_LE(game.option_rects.back().bottom(), h - 40) << w << "x" << h;
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(game.option_rects[i].y - game.option_rects[i - 1].bottom(), 24);
        }
        const auto before = game.option_rects;
        SDL_SetWindowSize(game.window(), 300, 200);
        frame(game);
        game._prepare_trial();
        EXPECT_EQ(game.option_rects, before);
    }
}

}  // namespace
