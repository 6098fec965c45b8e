// What a frame shows for the engine's state, drawn through a screen renderer: the menu, the play
// screen (top bar, board, prompt or pictures, answers, focus ring, feedback message, study
// panel and study screens), the summaries and the guide.
#pragma once

#include <string>

#include "family/engine/choice_game.h"
#include "family/ui/screen_renderer.h"

namespace family {

void paint_game_screen(const ChoiceGame& game, ScreenRenderer& renderer);

// Everything paint_game_screen reads, as text: equal signatures mean equal pictures, so an
// unchanged frame need not be painted or presented again.
std::string game_screen_signature(const ChoiceGame& game);

}  // namespace family
