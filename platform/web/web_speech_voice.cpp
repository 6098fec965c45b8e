// Calls into the page's voice through web_speech_voice.js. The page speaks asynchronously, so
// each call returns at once; every JavaScript function catches its own exceptions.
#include "platform/web/web_speech_voice.h"

#include <cstdlib>

// The page's side of these, in web_speech_voice.js.
extern "C" {
int page_speech_available();
// The page's reason as a malloc'd UTF-8 copy the caller frees; null when the page has none.
char* page_speech_unavailable_reason();
void page_speech_speak(const char* text);
int page_speech_speaking();
void page_speech_stop();
}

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
