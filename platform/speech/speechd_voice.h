// The Linux desktop's Korean voice through speech-dispatcher (libspeechd). The connection, the
// search for a Korean voice and every request run on a thread of their own, so that no frame
// waits for the speech service; nothing is started before the voice is first used, and a service
// that stops answering never holds up the end of the program.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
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
    // Silences the voice and closes the connection, waiting at most QUIT_WAIT for its thread:
    // a thread still held by the service (being started, searching, or not answering) is left
    // to end by itself once the service lets it go, holding nothing of the voice but what it
    // shares with it.
    ~SpeechdVoice() override;
    static constexpr std::chrono::milliseconds QUIT_WAIT{500};
    SpeechdVoice(const SpeechdVoice&) = delete;
    SpeechdVoice& operator=(const SpeechdVoice&) = delete;

    bool has_korean_voice() const override;
    std::string unavailable_reason() const override;
    void speak(const std::string& text) override;
    void stop() override;
    bool is_speaking() const override;

    // Starts the search when it has not started, and waits up to `timeout` for it to end;
    // true when it ended (with or without a Korean voice).
    bool wait_for_search(std::chrono::milliseconds timeout) const;
    // The output module and voice chosen (empty without a Korean voice).
    std::string chosen_module() const;
    std::string chosen_voice() const;
    // Whether the voice was asked anything yet: only then does it reach for the service.
    bool started() const { return m_worker.joinable() || searched_without_thread(); }
    // Requests the service accepted (speak and stop), counted for tests and measurements.
    int accepted_requests() const { return m_shared->accepted.load(); }

private:
    // What the voice and its thread share. The thread keeps it alive, so that a voice destroyed
    // while the service is still being reached (starting it may take seconds), or while the
    // service does not answer, need not wait.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        // Guarded by `mutex`: the search's outcome and the requests waiting for the thread.
        bool searched = false;
        std::string reason = SPEECHD_SEARCHING;
        std::string module;
        std::string voice;
        std::optional<std::string> pending_text;
        bool pending_stop = false;
        bool quit = false;
        // The thread is done with the service (the connection closed).
        bool finished = false;
        // The service's number of the message said last, and the highest it said it finished
        // (its numbers only grow); guarded by `mutex`.
        std::size_t message = 0;
        std::size_t last_finished = 0;
        std::atomic<bool> korean{false};
        std::atomic<bool> speaking{false};
        std::atomic<int> accepted{0};
    };

    void start() const;
    void start_worker();
    bool searched_without_thread() const;
    // `address` is libspeechd's SPDConnectionAddress, or null for its default.
    static void run(const std::shared_ptr<Shared>& shared, const std::string& client,
                    const std::shared_ptr<void>& address);

    std::string m_client;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    mutable std::once_flag m_started;
    std::thread m_worker;
};

}  // namespace platform
