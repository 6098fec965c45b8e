// Calls into window.karubinSpeech through EM_JS. The page speaks asynchronously, so each call
// returns at once; every JavaScript function catches its own exceptions.
#include "platform/web/web_speech_voice.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(int, page_speech_available, (), {
    try {
        const speech = window.karubinSpeech;
        return speech && speech.available() ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The page's reason as a malloc'd UTF-8 copy the caller frees; null when the page has none.
EM_JS(char*, page_speech_unavailable_reason, (), {
    let text;
    try {
        const speech = window.karubinSpeech;
        text = speech && speech.unavailableReason ? speech.unavailableReason() : null;
    } catch (e) {
        return 0;
    }
    return typeof text === 'string' ? stringToNewUTF8(text) : 0;
});

EM_JS(void, page_speech_speak, (const char* text), {
    try {
        const speech = window.karubinSpeech;
        if (speech) speech.speak(UTF8ToString(text));
    } catch (e) {
    }
});

EM_JS(int, page_speech_speaking, (), {
    try {
        const speech = window.karubinSpeech;
        return speech && speech.speaking && speech.speaking() ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, page_speech_stop, (), {
    try {
        const speech = window.karubinSpeech;
        if (speech) speech.stop();
    } catch (e) {
    }
});
// clang-format on

namespace platform {

namespace {

// A page from before reading aloud, or one whose script failed: the same words the page uses
// when its browser has no speech at all.
constexpr const char* NO_PAGE_SPEECH = "이 브라우저는 글을 소리 내어 읽어 주지 못합니다.";

}  // namespace

bool WebSpeechVoice::has_korean_voice() const {
    return page_speech_available() == 1;
}

std::string WebSpeechVoice::unavailable_reason() const {
    if (has_korean_voice()) return {};
    char* text = page_speech_unavailable_reason();
    if (text == nullptr) return NO_PAGE_SPEECH;
    std::string reason(text);
    std::free(text);
    return reason.empty() ? std::string(NO_PAGE_SPEECH) : reason;
}

void WebSpeechVoice::speak(const std::string& text) {
    page_speech_speak(text.c_str());
}

void WebSpeechVoice::stop() {
    page_speech_stop();
}

bool WebSpeechVoice::is_speaking() const {
    return page_speech_speaking() == 1;
}

}  // namespace platform
