// Lays out the question board and the answer buttons once per question. The buttons take
// what the board's least height leaves, within bounds, and the board takes the rest; a tall
// prompt moves the balance towards the board. Only the start-up screen size is used.
#include <algorithm>

#include "family/engine/choice_game.h"

namespace family {

namespace {
constexpr int MAX_BOARD_WIDTH = 1120;
constexpr int MIN_SIDE_MARGIN = 80;
constexpr int GAP = 24;
constexpr int TOP_MARGIN = 130;
constexpr int BOARD_BUTTON_GAP = 26;
constexpr int BOTTOM_MARGIN = 40;
constexpr int MIN_BOARD_HEIGHT = 170;
constexpr int TALL_PROMPT_LINES = 4;
constexpr int MIN_BUTTON_HEIGHT = 60;

int prompt_line_count(const Trial* trial) {
    if (trial == nullptr) return 1;
    return static_cast<int>(std::count(trial->prompt.begin(), trial->prompt.end(), '\n')) + 1;
}
}  // namespace

void ChoiceGame::_layout(int option_count) {
    const int screen_w = m_config.screen_width;
    const int screen_h = m_config.screen_height;

    const int board_w = std::min(MAX_BOARD_WIDTH, screen_w - MIN_SIDE_MARGIN);
    const int board_x = (screen_w - board_w) / 2;

    const int columns = std::max(1, m_config.option_columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    const bool tall = prompt_line_count(level_manager->current_trial_ptr()) > TALL_PROMPT_LINES;
    const int max_button_h = tall ? 96 : 126;
    const int max_board_h = tall ? 460 : 380;

    const int space = screen_h - TOP_MARGIN - BOARD_BUTTON_GAP - BOTTOM_MARGIN;
    int button_h = (space - MIN_BOARD_HEIGHT - GAP * (rows - 1)) / rows;
    button_h = std::max(MIN_BUTTON_HEIGHT, std::min(max_button_h, button_h));
    const int block_h = rows * button_h + GAP * (rows - 1);
    const int board_h = std::max(MIN_BOARD_HEIGHT, std::min(max_board_h, space - block_h));

    board_rect = Rect{board_x, TOP_MARGIN, board_w, board_h};
    prompt_rect = board_rect.inflate(-56, -40);

    const int button_w = (board_w - GAP * (columns - 1)) / columns;
    const int buttons_top = board_rect.bottom() + BOARD_BUTTON_GAP;
    option_rects.clear();
    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        option_rects.push_back(Rect{board_x + column * (button_w + GAP),
                                    buttons_top + row * (button_h + GAP), button_w, button_h});
    }
}

}  // namespace family
