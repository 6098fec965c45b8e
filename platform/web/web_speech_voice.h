// The browser build's voice: the page's voice object (web/page-speech.js), under the window
// property the game's web/game-config.js names (speechGlobal), which speaks with a Korean voice
// of the Web Speech API. The browser host sets it on the game.
#pragma once

#include <string>

#include "family/speech/speech_voice.h"

namespace platform {

// Asks the page afresh on every call, so the game follows the browser's voices as they arrive
// (Chrome lists none at first) or go. A page without that object, or one that throws,
// has no voice; nothing here throws.
class WebSpeechVoice final : public family::SpeechVoice {
public:
    bool has_korean_voice() const override;
    std::string unavailable_reason() const override;
    void speak(const std::string& text) override;
    void stop() override;
    bool is_speaking() const override;
};

}  // namespace platform
