// The colour quiz's texts: every text the family's engine, renderer and overlay show for it.
#pragma once

#include "family/engine/engine_texts.h"

namespace colour_quiz {

const family::EngineTexts& engine_texts();
// The texts of the carer's teaching settings, for the quiz's kinds of question.
const family::TeachingTexts& teaching_texts();

}  // namespace colour_quiz
