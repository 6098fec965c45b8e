// The colour quiz's content for the family's engine: its levels and its texts.
#pragma once

#include "family/engine/level_source.h"

namespace colour_quiz {

family::GameContent game_content();

}  // namespace colour_quiz
