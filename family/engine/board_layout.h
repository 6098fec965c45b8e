// The question board and the answer buttons of one question, laid out from the start-up screen
// size alone: the buttons take what the board's least height leaves, within bounds, and the
// board takes the rest; a tall prompt moves the balance towards the board.
#pragma once

#include <vector>

#include "core/rect.h"
#include "family/engine/engine_config.h"

namespace family {

struct BoardLayout {
    core::Rect board_rect;
    core::Rect prompt_rect;
    std::vector<core::Rect> option_rects;
};

// `prompt_lines` counts the prompt's lines as its line feeds give them.
BoardLayout layout_board(const EngineConfig& config, int option_count, int prompt_lines);

// The menu's guide line, where a click or tap opens the guide instead of starting a game: the
// middle half of the screen's width, from where the line above it ends (the guide line is drawn
// centred 85 pixels above the bottom, the line above it 120) down to the bottom.
core::Rect menu_guide_area(const EngineConfig& config);

// The menu's line that offers to go on at the level reached (drawn centred 235 pixels above the
// bottom, over the start line): the middle half of the screen's width, down to where the start
// line's area begins.
core::Rect menu_resume_area(const EngineConfig& config);

// The stop button at the right end of the top bar of questions and study screens, which no
// answer reaches (the board begins under the bar).
core::Rect stop_button_area(const EngineConfig& config);

// The question whether to stop, centred on the screen: its panel and its two buttons, stopping
// on the left and going on on the right.
struct StopDialogLayout {
    core::Rect panel;
    core::Rect stop_button;
    core::Rect keep_button;
};
StopDialogLayout stop_dialog_layout(const EngineConfig& config);

// The question who is playing: its heading, the line saying which page of names shows, one
// page's places for the names (row by row, three to a row), and the buttons under them: the
// previous and next page at either end, back to the menu in the middle. As many rows as the
// screen's height leaves room for; more names than places go on further pages.
struct ChooserLayout {
    core::Rect heading;
    core::Rect page_line;
    std::vector<core::Rect> names;
    core::Rect previous;
    core::Rect back;
    core::Rect next;
};
ChooserLayout chooser_layout(const EngineConfig& config);

// How a level study screen shares its board between title, picture and lines.
struct StudyScreenLayout {
    int text_line = 0;
    int used = 0;
    int room = 0;
    int line_step = 0;
    int line_size = 0;
};
StudyScreenLayout study_screen_layout(const FontSizes& sizes, int board_height, bool has_title,
                                      int picture_height, int line_count);

}  // namespace family
