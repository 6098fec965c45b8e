// The proverb game's variant of the engine.
#include "karubin/game.h"

#include "karubin/constants.h"
#include "karubin/language.h"
#include "karubin/levels.h"

namespace karubin {

Game::Game() : Game(engine_config()) {}

Game::Game(family::EngineConfig config)
    : family::ChoiceGame(std::move(config), std::make_unique<LevelManager>(),
                         std::make_unique<LanguageManager>()) {}

}  // namespace karubin
