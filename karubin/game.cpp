// The proverb game's variant of the engine.
#include "karubin/game.h"

#include "karubin/language.h"
#include "karubin/levels.h"

namespace karubin {

Game::Game(family::EngineConfig config)
    : family::ChoiceGame(std::move(config), std::make_unique<LevelManager>(),
                         std::make_unique<LanguageManager>()) {}

Game::Game(family::EngineConfig config, std::uint64_t seed)
    : family::ChoiceGame(std::move(config), std::make_unique<LevelManager>(seed),
                         std::make_unique<LanguageManager>()) {}

}  // namespace karubin
