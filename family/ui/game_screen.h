// What a frame shows for the engine's state, drawn through a screen renderer: the menu, the play
// screen (top bar, board, prompt or pictures, answers, focus ring, feedback message, study
// panel and study screens), the summaries and the guide.
#pragma once

#include <string>

#include "family/engine/choice_game.h"
#include "family/ui/screen_renderer.h"

namespace family {

// The whole frame: the still layer, then the moving parts over it.
void paint_game_screen(const ChoiceGame& game, ScreenRenderer& renderer);

// A frame in two parts. The still layer is everything that stays while a question waits for its
// answer (and the whole picture in the other states); the moving parts are what changes over
// it from frame to frame: the focus ring and the feedback message.
void paint_still_layer(const ChoiceGame& game, ScreenRenderer& renderer);
void paint_moving_parts(const ChoiceGame& game, ScreenRenderer& renderer);

// Everything each part reads, as text: equal signatures mean equal pictures, so an unchanged
// part need not be painted or presented again.
std::string still_layer_signature(const ChoiceGame& game);
std::string moving_parts_signature(const ChoiceGame& game);

}  // namespace family
