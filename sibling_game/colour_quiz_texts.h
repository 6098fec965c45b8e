// The colour quiz's texts: every text the family's engine, renderer and overlay show for it.
#pragma once

#include "family/engine/engine_texts.h"

namespace colour_quiz {

const family::EngineTexts& engine_texts();

}  // namespace colour_quiz
