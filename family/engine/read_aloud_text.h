// What the engine reads aloud: the texts of a question, a study screen or a message turned into
// one text for a Korean voice, in the order the screen shows them.
#pragma once

#include <string>
#include <string_view>

#include "family/engine/level_source.h"

namespace family {

// The label of the button that reads the question on screen. The family's own word, like the
// settings screen's: every game of the family reads in Korean.
inline constexpr std::string_view LISTEN_LABEL = "듣기";

// The prompt, then each answer after its number ("1번, …"); a picture answer is read as its
// number alone, as the screen shows no words on it. In a question's study phase: the prompt,
// then its study text.
std::string question_reading(const Trial& trial, bool study_phase);
// A study screen a level opens with: its title, then its lines.
std::string study_screen_reading(const StudyScreen& screen);
// A message shown after an answer, its lines read as sentences.
std::string message_reading(const std::string& message);

}  // namespace family
