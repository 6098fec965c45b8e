// A voice for tests: it has a Korean voice or not, as a test sets, and records what it was asked
// to say and when it was silenced, in order.
#pragma once

#include <string>
#include <vector>

#include "family/speech/speech_voice.h"

namespace test_support {

class RecordingVoice final : public family::SpeechVoice {
public:
    explicit RecordingVoice(bool korean = true) : m_korean(korean) {}

    bool has_korean_voice() const override { return m_korean; }
    std::string unavailable_reason() const override {
        return m_korean ? std::string() : "한국어 음성이 없습니다";
    }
    void speak(const std::string& text) override {
        calls.push_back("speak:" + text);
        speaking = m_korean;
    }
    void stop() override {
        calls.push_back("stop");
        speaking = false;
    }
    bool is_speaking() const override { return speaking; }

    void set_korean(bool korean) { m_korean = korean; }
    // The texts asked for, without the stops.
    std::vector<std::string> spoken() const {
        std::vector<std::string> texts;
        for (const std::string& call : calls) {
            if (call.rfind("speak:", 0) == 0) texts.push_back(call.substr(6));
        }
        return texts;
    }

    // Every call, "speak:<text>" or "stop", oldest first; a test may clear it.
    std::vector<std::string> calls;
    // Whether something would be heard now; a test sets it false when the voice has finished.
    bool speaking = false;

private:
    bool m_korean;
};

}  // namespace test_support
