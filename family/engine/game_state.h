// The states of the four-choice engine.
#pragma once

#include <string_view>

namespace family {

// CHOOSE_PLAYER asks who is playing before a game starts, only with two players or more.
enum class GameState {
    MENU,
    PLAYING,
    FEEDBACK,
    LEVEL_COMPLETE,
    GAME_COMPLETE,
    LICENSE,
    CHOOSE_PLAYER
};

// The state's internal name ("menu", "playing", ...); it never reaches a file or the page.
std::string_view state_name(GameState state);

}  // namespace family
