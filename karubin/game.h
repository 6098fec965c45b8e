// Game: the engine with the proverb game's caption, session name, one column of buttons,
// settings, texts and level manager.
#pragma once

#include "family/engine/choice_game.h"

namespace karubin {

class Game final : public family::ChoiceGame {
public:
    Game();
    // The game with settings a caller adjusted (tests: log folder, frame pacing, build).
    explicit Game(family::EngineConfig config);
};

}  // namespace karubin
