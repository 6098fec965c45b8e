// speech-dispatcher behind the game's voice interface: one connection, opened on the voice's own
// thread, with the first output module that offers a voice for Korean ("ko"); speaking cancels
// what is being said first, so that a new question never waits behind the last one.
#include "platform/speech/speechd_voice.h"

#include <libspeechd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/speech/desktop_voice.h"

namespace platform {

namespace {

struct ConnectionCloser {
    void operator()(SPDConnection* connection) const { spd_close(connection); }
};
using Connection = std::unique_ptr<SPDConnection, ConnectionCloser>;

bool is_korean(const char* language) {
    if (language == nullptr) return false;
    const std::string code(language);
    return code == "ko" || code.rfind("ko-", 0) == 0 || code.rfind("ko_", 0) == 0;
}

struct KoreanVoice {
    std::string module;
    std::string voice;
};

// The voices of the module set on `connection`, the first Korean one; a voice without a variant
// ("none") first, as espeak-ng lists its plain voice so and its variants after it.
std::optional<std::string> korean_voice_of_module(SPDConnection* connection) {
    SPDVoice** voices = spd_list_synthesis_voices(connection);
    if (voices == nullptr) return std::nullopt;
    std::optional<std::string> plain;
    std::optional<std::string> any;
    for (SPDVoice** voice = voices; *voice != nullptr; ++voice) {
        if (!is_korean((*voice)->language) || (*voice)->name == nullptr) continue;
        const std::string variant = (*voice)->variant ? (*voice)->variant : "";
        if (!plain && (variant.empty() || variant == "none")) plain = (*voice)->name;
        if (!any) any = (*voice)->name;
    }
    free_spd_voices(voices);
    return plain ? plain : any;
}

// Asks each output module for its voices; the first with a Korean one is kept set.
std::optional<KoreanVoice> find_korean_voice(SPDConnection* connection) {
    std::vector<std::string> modules;
    if (char** listed = spd_list_modules(connection)) {
        for (char** module = listed; *module != nullptr; ++module) modules.emplace_back(*module);
        free_spd_modules(listed);
    }
    for (const std::string& module : modules) {
        if (spd_set_output_module(connection, module.c_str()) != 0) continue;
        if (std::optional<std::string> voice = korean_voice_of_module(connection)) {
            return KoreanVoice{module, *voice};
        }
    }
    return std::nullopt;
}

}  // namespace

SpeechdVoice::SpeechdVoice(std::string client) : m_client(std::move(client)) {}

SpeechdVoice::~SpeechdVoice() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void SpeechdVoice::start() const {
    // A voice is never a const object: only its queries are const, and they start it too.
    std::call_once(m_started, [self = const_cast<SpeechdVoice*>(this)] { self->start_worker(); });
}

void SpeechdVoice::start_worker() {
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the voice stays silent and says it could not reach the service.
        std::lock_guard lock(m_mutex);
        m_searched = true;
        m_reason = SPEECHD_NOT_CONNECTED;
    }
}

bool SpeechdVoice::has_korean_voice() const {
    start();
    return m_korean.load();
}

std::string SpeechdVoice::unavailable_reason() const {
    start();
    std::lock_guard lock(m_mutex);
    return m_korean.load() ? std::string() : m_reason;
}

void SpeechdVoice::speak(const std::string& text) {
    start();
    {
        std::lock_guard lock(m_mutex);
        m_pending_text = text;
        m_pending_stop = false;
    }
    m_changed.notify_all();
}

void SpeechdVoice::stop() {
    start();
    {
        std::lock_guard lock(m_mutex);
        m_pending_text.reset();
        m_pending_stop = true;
    }
    m_changed.notify_all();
}

bool SpeechdVoice::wait_for_search(std::chrono::milliseconds timeout) const {
    start();
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_searched; });
}

std::string SpeechdVoice::chosen_module() const {
    std::lock_guard lock(m_mutex);
    return m_module;
}

std::string SpeechdVoice::chosen_voice() const {
    std::lock_guard lock(m_mutex);
    return m_voice;
}

void SpeechdVoice::run() {
    char* error = nullptr;
    Connection connection(
        spd_open2(m_client.c_str(), "voice", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error));
    std::free(error);
    std::optional<KoreanVoice> korean;
    if (connection) korean = find_korean_voice(connection.get());
    if (korean) {
        spd_set_synthesis_voice(connection.get(), korean->voice.c_str());
        spd_set_language(connection.get(), "ko");
    }
    {
        std::lock_guard lock(m_mutex);
        m_searched = true;
        if (korean) {
            m_module = korean->module;
            m_voice = korean->voice;
            m_reason.clear();
        } else {
            m_reason = connection ? SPEECHD_NO_KOREAN : SPEECHD_NOT_CONNECTED;
        }
        m_korean = korean.has_value();
    }
    m_changed.notify_all();

    // Requests until the voice is destroyed; only the latest one matters.
    for (;;) {
        std::optional<std::string> text;
        bool stop = false;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_quit || m_pending_text || m_pending_stop; });
            if (m_quit) break;
            text = std::exchange(m_pending_text, std::nullopt);
            stop = std::exchange(m_pending_stop, false);
        }
        if (!korean) continue;
        // Whatever is being said stops first, so a new reading starts at once.
        const bool cancelled = spd_cancel(connection.get()) == 0;
        bool said = false;
        if (text) said = spd_say(connection.get(), SPD_TEXT, text->c_str()) > 0;
        if ((stop && cancelled) || said) ++m_accepted;
    }
    if (korean) spd_cancel(connection.get());
}

std::unique_ptr<family::SpeechVoice> make_desktop_voice() {
    const char* name = program_invocation_short_name;
    return std::make_unique<SpeechdVoice>(name != nullptr && *name != '\0' ? name : "game");
}

}  // namespace platform
