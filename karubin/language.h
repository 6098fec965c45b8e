// The game's Korean texts: its title, subtitle and guide, and every text the family's engine,
// renderer and page overlay show for it.
#pragma once

#include <string_view>

#include "family/engine/engine_texts.h"

namespace karubin {

inline constexpr std::string_view GAME_TITLE = "카루빈";
inline constexpr std::string_view GAME_SUBTITLE = "속담을 보고 그 속뜻을 골라 보세요.";
extern const std::string_view LICENSE_TEXT;

// The record the engine shows, filled once; the log's language is always "ko".
const family::EngineTexts& engine_texts();
// The texts of the carer's teaching settings: a message for each kind of mistake, the right
// answer named, the header of questions asked the other way round.
const family::TeachingTexts& teaching_texts();

}  // namespace karubin
