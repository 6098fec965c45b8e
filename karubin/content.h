// This game's content for the family's engine: the proverb levels and the Korean texts.
#pragma once

#include "family/engine/level_source.h"

namespace karubin {

family::GameContent game_content();

}  // namespace karubin
