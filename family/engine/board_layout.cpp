// Board and study screen layout: pure arithmetic on the start-up screen size and font sizes.
#include "family/engine/board_layout.h"

#include <algorithm>

#include "family/engine/grid_rects.h"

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
}  // namespace

BoardLayout layout_board(const EngineConfig& config, int option_count, int prompt_lines) {
    const int screen_w = config.screen_width;
    const int screen_h = config.screen_height;

    const int board_w = std::min(MAX_BOARD_WIDTH, screen_w - MIN_SIDE_MARGIN);
    const int board_x = (screen_w - board_w) / 2;

    const int columns = std::max(1, config.option_columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);

    const bool tall = prompt_lines > TALL_PROMPT_LINES;
    const int max_button_h = tall ? 96 : 126;
    const int max_board_h = tall ? 460 : 380;

    const int space = screen_h - TOP_MARGIN - BOARD_BUTTON_GAP - BOTTOM_MARGIN;
    int button_h = (space - MIN_BOARD_HEIGHT - GAP * (rows - 1)) / rows;
    button_h = std::max(MIN_BUTTON_HEIGHT, std::min(max_button_h, button_h));
    const int block_h = rows * button_h + GAP * (rows - 1);
    const int board_h = std::max(MIN_BOARD_HEIGHT, std::min(max_board_h, space - block_h));

    BoardLayout layout;
    layout.board_rect = core::Rect{board_x, TOP_MARGIN, board_w, board_h};
    layout.prompt_rect = layout.board_rect.inflate(-56, -40);

    // The buttons: a grid of equal cells under the board, as wide as the board.
    const core::Rect buttons{board_x, layout.board_rect.bottom() + BOARD_BUTTON_GAP, board_w,
                             block_h};
    layout.option_rects = get_grid_rects(buttons, option_count, columns, button_h, GAP);
    return layout;
}

core::Rect menu_guide_area(const EngineConfig& config) {
    // The line above ends just above this at the game's largest small font (34 pixels).
    constexpr int TOP_ABOVE_BOTTOM = 100;
    const int top = config.screen_height - TOP_ABOVE_BOTTOM;
    return {config.screen_width / 4, top, config.screen_width / 2, config.screen_height - top};
}

core::Rect menu_resume_area(const EngineConfig& config) {
    constexpr int TOP_ABOVE_BOTTOM = 270;
    constexpr int BOTTOM_ABOVE_BOTTOM = 200;
    return {config.screen_width / 4, config.screen_height - TOP_ABOVE_BOTTOM,
            config.screen_width / 2, TOP_ABOVE_BOTTOM - BOTTOM_ABOVE_BOTTOM};
}

core::Rect stop_button_area(const EngineConfig& config) {
    // Inside the top bar (x 20 to width - 20, y 16 to 112) with 12 pixels to its right edge.
    constexpr int WIDTH = 176;
    constexpr int HEIGHT = 68;
    return {config.screen_width - 32 - WIDTH, 30, WIDTH, HEIGHT};
}

StopDialogLayout stop_dialog_layout(const EngineConfig& config) {
    constexpr int HEIGHT = 340;
    constexpr int BUTTON_W = 280;
    constexpr int BUTTON_H = 90;
    constexpr int BUTTON_GAP = 40;
    const int width = std::min(820, config.screen_width - 160);
    StopDialogLayout layout;
    layout.panel =
        core::Rect::with_center(config.screen_width / 2, config.screen_height / 2, width, HEIGHT);
    const int top = layout.panel.bottom() - 36 - BUTTON_H;
    const int left = layout.panel.centerx() - BUTTON_W - BUTTON_GAP / 2;
    layout.stop_button = {left, top, BUTTON_W, BUTTON_H};
    layout.keep_button = {left + BUTTON_W + BUTTON_GAP, top, BUTTON_W, BUTTON_H};
    return layout;
}

ChooserLayout chooser_layout(const EngineConfig& config) {
    constexpr int MAX_WIDTH = 1200;
    constexpr int COLUMNS = 3;
    constexpr int NAME_HEIGHT = 104;
    constexpr int NAME_GAP = 24;
    constexpr int NAMES_TOP = 206;
    constexpr int BUTTON_HEIGHT = 90;
    constexpr int BUTTON_WIDTH = 280;
    constexpr int BOTTOM_MARGIN = 44;
    const int width = std::min(MAX_WIDTH, config.screen_width - MIN_SIDE_MARGIN);
    const int left = (config.screen_width - width) / 2;

    ChooserLayout layout;
    layout.heading = {left, 36, width, static_cast<int>(config.font_sizes.large * 1.7)};
    layout.page_line = {left, layout.heading.bottom(), width,
                        static_cast<int>(config.font_sizes.small * 1.5)};
    const int buttons_top = config.screen_height - BOTTOM_MARGIN - BUTTON_HEIGHT;
    layout.previous = {left, buttons_top, BUTTON_WIDTH, BUTTON_HEIGHT};
    layout.back = {config.screen_width / 2 - BUTTON_WIDTH / 2, buttons_top, BUTTON_WIDTH,
                   BUTTON_HEIGHT};
    layout.next = {left + width - BUTTON_WIDTH, buttons_top, BUTTON_WIDTH, BUTTON_HEIGHT};

    // The names keep a wide gap above the buttons, so that a hand reaching for a name does not
    // land on "돌아가기".
    const int room = buttons_top - 2 * NAME_GAP - NAMES_TOP;
    const int rows = std::max(1, (room + NAME_GAP) / (NAME_HEIGHT + NAME_GAP));
    const core::Rect grid{left, NAMES_TOP, width, rows * NAME_HEIGHT + (rows - 1) * NAME_GAP};
    layout.names = get_grid_rects(grid, rows * COLUMNS, COLUMNS, NAME_HEIGHT, NAME_GAP);
    return layout;
}

StudyScreenLayout study_screen_layout(const FontSizes& sizes, int board_height, bool has_title,
                                      int picture_height, int line_count) {
    StudyScreenLayout layout;
    layout.text_line = static_cast<int>(sizes.medium * 1.6);
    layout.used =
        52 + (has_title ? layout.text_line : 0) + (picture_height > 0 ? picture_height + 14 : 0);
    layout.room = board_height - layout.used;
    layout.line_size = sizes.medium;
    layout.line_step = layout.text_line + 4;
    if (line_count > 0 && layout.line_step * line_count > layout.room) {
        const int room_per_line = layout.room >= 0
                                      ? layout.room / line_count
                                      : -((-layout.room + line_count - 1) / line_count);
        layout.line_step = std::max(static_cast<int>(sizes.small * 1.25), room_per_line);
        layout.line_size = std::max(sizes.small, static_cast<int>(layout.line_step / 1.5));
    }
    return layout;
}

}  // namespace family
