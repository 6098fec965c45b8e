// The level's and the game's summaries, drawn over the bare background.
#include "family/screens/screens.h"

namespace family {

void paint_level_complete(const LevelCompleteScreen& summary, ScreenRenderer& renderer) {
    // A level summary is never shown after the last level, which ends with the game's summary.
    renderer.draw_level_complete(summary.summary_lines);
}

void paint_game_complete(const GameCompleteScreen& summary, ScreenRenderer& renderer) {
    renderer.draw_game_complete(summary.summary_lines);
}

}  // namespace family
