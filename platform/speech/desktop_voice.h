// The desktop's own Korean voice: SAPI 5 on Windows, speech-dispatcher on Linux. Each system
// has one implementation file; the desktop host makes its voice through this one function.
#pragma once

#include <memory>

#include "family/speech/speech_voice.h"

namespace platform {

// The system's voice. Never null and never throws: where the system offers no Korean voice (or
// no speech at all), the voice says so through has_korean_voice() and unavailable_reason().
std::unique_ptr<family::SpeechVoice> make_desktop_voice();

}  // namespace platform
