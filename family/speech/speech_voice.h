// The voice a game reads its questions aloud with. The engine decides what is read and when;
// each host brings the platform's own Korean voice (SAPI 5 on Windows, speech-dispatcher on
// Linux, the Web Speech API in the page) behind this one small interface.
#pragma once

#include <string>

namespace family {

class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;

    // Whether a Korean voice can speak now. It may change while the game runs: the page's
    // voices arrive after it starts.
    virtual bool has_korean_voice() const = 0;
    // Why there is no Korean voice, in a short Korean sentence a carer's settings screen shows;
    // empty while there is one.
    virtual std::string unavailable_reason() const = 0;
    // Starts saying `text` in Korean and returns at once, without waiting for the voice; what
    // was being said stops first. Nothing happens without a Korean voice.
    virtual void speak(const std::string& text) = 0;
    // Silences the voice at once; nothing when it is silent.
    virtual void stop() = 0;
    // Whether the voice is still saying, or about to say, the last text it was given: false
    // once it has finished or was stopped, and when it cannot speak.
    virtual bool is_speaking() const = 0;
};

}  // namespace family
