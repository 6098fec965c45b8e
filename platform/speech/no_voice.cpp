// The desktop voice of a build made without a speech service: it never speaks and says why, so
// the game plays as ever and the carer's settings screen explains the missing voice.
#include <memory>

#include "platform/speech/desktop_voice.h"

namespace platform {

namespace {

class NoVoice final : public family::SpeechVoice {
public:
    bool has_korean_voice() const override { return false; }
    std::string unavailable_reason() const override {
        return "이 프로그램은 소리 내어 읽기를 지원하지 않습니다.";
    }
    void speak(const std::string&) override {}
    void stop() override {}
    bool is_speaking() const override { return false; }
};

}  // namespace

std::unique_ptr<family::SpeechVoice> make_desktop_voice() {
    return std::make_unique<NoVoice>();
}

}  // namespace platform
