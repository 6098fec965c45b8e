// Game: the engine with the proverb game's settings, texts and level manager.
#pragma once

#include <cstdint>

#include "family/engine/choice_game.h"

namespace karubin {

class Game final : public family::ChoiceGame {
public:
    // The game with settings a caller adjusted (the entries: log folder, browser settings;
    // tests: screen size, frame pacing).
    explicit Game(family::EngineConfig config);
    // Questions drawn from a fixed seed, for pictures and tests that must repeat.
    Game(family::EngineConfig config, std::uint64_t seed);
};

}  // namespace karubin
