// The six states of the four-choice engine.
#pragma once

#include <string_view>

namespace family {

enum class GameState { MENU, PLAYING, FEEDBACK, LEVEL_COMPLETE, GAME_COMPLETE, LICENSE };

// The state's internal name ("menu", "playing", ...); it never reaches a file or the page.
std::string_view state_name(GameState state);

}  // namespace family
