// The Linux desktop's Korean voice through speech-dispatcher (libspeechd). The connection, the
// search for a Korean voice and every request run on a thread of their own, so that no frame
// waits for the speech service; nothing is started before the voice is first used.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "family/speech/speech_voice.h"

namespace platform {

// What the carer's settings screen says while there is no Korean voice.
inline constexpr const char* SPEECHD_SEARCHING = "한국어 음성을 찾고 있습니다.";
inline constexpr const char* SPEECHD_NOT_CONNECTED =
    "음성 서비스(speech-dispatcher)에 연결하지 못해 읽어 드릴 수 없습니다.";
inline constexpr const char* SPEECHD_NO_KOREAN =
    "한국어 음성이 없어 읽어 드릴 수 없습니다. (speech-dispatcher-espeak-ng 설치 필요)";

class SpeechdVoice final : public family::SpeechVoice {
public:
    // `client` names the program to speech-dispatcher. The service is found as libspeechd
    // finds it (SPEECHD_ADDRESS, else the user's own socket, started when it is not running).
    explicit SpeechdVoice(std::string client);
    ~SpeechdVoice() override;
    SpeechdVoice(const SpeechdVoice&) = delete;
    SpeechdVoice& operator=(const SpeechdVoice&) = delete;

    bool has_korean_voice() const override;
    std::string unavailable_reason() const override;
    void speak(const std::string& text) override;
    void stop() override;

    // Starts the search when it has not started, and waits up to `timeout` for it to end;
    // true when it ended (with or without a Korean voice).
    bool wait_for_search(std::chrono::milliseconds timeout) const;
    // The output module and voice chosen (empty without a Korean voice).
    std::string chosen_module() const;
    std::string chosen_voice() const;
    // Requests the service accepted (speak and stop), counted for tests and measurements.
    int accepted_requests() const { return m_accepted.load(); }

private:
    void start() const;
    void start_worker();
    void run();

    std::string m_client;
    mutable std::once_flag m_started;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    // Guarded by m_mutex: the search's outcome and the requests waiting for the thread.
    bool m_searched = false;
    std::string m_reason = SPEECHD_SEARCHING;
    std::string m_module;
    std::string m_voice;
    std::optional<std::string> m_pending_text;
    bool m_pending_stop = false;
    bool m_quit = false;
    std::atomic<bool> m_korean{false};
    std::atomic<int> m_accepted{0};
};

}  // namespace platform
