// speech-dispatcher behind the game's voice interface: one connection, opened on the voice's own
// thread, with the first output module that offers a voice for Korean ("ko"); speaking cancels
// what is being said first, so that a new question never waits behind the last one.
#include "platform/speech/speechd_voice.h"

#include <libspeechd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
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

struct AddressFreer {
    void operator()(void* address) const {
        SPDConnectionAddress__free(static_cast<SPDConnectionAddress*>(address));
    }
};

bool is_korean(const char* language) {
    if (language == nullptr) return false;
    const std::string code(language);
    return code == "ko" || code.rfind("ko-", 0) == 0 || code.rfind("ko_", 0) == 0;
}

// Runs `done` when the scope it was declared in ends, however it ends.
class AtScopeEnd {
public:
    explicit AtScopeEnd(std::function<void()> done) : m_done(std::move(done)) {}
    ~AtScopeEnd() { m_done(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    std::function<void()> m_done;
};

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

// Asks each output module for its voices; the first with a Korean one is kept set. Each module
// may take seconds to list its voices: once `quitting` says so, nobody waits for the answer.
std::optional<KoreanVoice> find_korean_voice(SPDConnection* connection,
                                             const std::function<bool()>& quitting) {
    std::vector<std::string> modules;
    if (char** listed = spd_list_modules(connection)) {
        for (char** module = listed; *module != nullptr; ++module) modules.emplace_back(*module);
        free_spd_modules(listed);
    }
    for (const std::string& module : modules) {
        if (quitting()) return std::nullopt;
        if (spd_set_output_module(connection, module.c_str()) != 0) continue;
        if (std::optional<std::string> voice = korean_voice_of_module(connection)) {
            return KoreanVoice{module, *voice};
        }
    }
    return std::nullopt;
}

// Who hears of the messages that ended: libspeechd calls back with the client's number and the
// message's, on a thread of its own, without any pointer of ours. Two voices of one program
// may be clients of two services with the same numbers; each is told, and a message it did not
// say is none of its business.
struct FinishedListener {
    std::size_t client = 0;
    std::function<void(std::size_t message)> told;
};
struct FinishedListeners {
    std::mutex mutex;
    std::vector<std::shared_ptr<FinishedListener>> listeners;
};

// Never destroyed: a voice's thread, or libspeechd's own, may still reach it while the program
// ends, after the static objects are gone.
FinishedListeners& finished_listeners() {
    static auto* const listeners = new FinishedListeners;
    return *listeners;
}

void message_finished(std::size_t message, std::size_t client, SPDNotificationType) {
    std::vector<std::shared_ptr<FinishedListener>> listeners;
    {
        std::lock_guard lock(finished_listeners().mutex);
        listeners = finished_listeners().listeners;
    }
    for (const auto& listener : listeners) {
        if (listener->client == client) listener->told(message);
    }
}

// Listens for the end of the connection's messages while it lives.
class FinishedListening {
public:
    FinishedListening(SPDConnection* connection, std::function<void(std::size_t)> told)
        : m_listener(std::make_shared<FinishedListener>()) {
        const int client = spd_get_client_id(connection);
        m_listener->client = client > 0 ? static_cast<std::size_t>(client) : 0;
        m_listener->told = std::move(told);
        {
            std::lock_guard lock(finished_listeners().mutex);
            finished_listeners().listeners.push_back(m_listener);
        }
        connection->callback_end = message_finished;
        connection->callback_cancel = message_finished;
        spd_set_notification_on(connection, SPD_END);
        spd_set_notification_on(connection, SPD_CANCEL);
    }
    ~FinishedListening() {
        std::lock_guard lock(finished_listeners().mutex);
        std::erase(finished_listeners().listeners, m_listener);
    }
    FinishedListening(const FinishedListening&) = delete;
    FinishedListening& operator=(const FinishedListening&) = delete;

private:
    std::shared_ptr<FinishedListener> m_listener;
};

}  // namespace

SpeechdVoice::SpeechdVoice(std::string client) : m_client(std::move(client)) {}

SpeechdVoice::~SpeechdVoice() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->quit = true;
    }
    m_shared->changed.notify_all();
    if (!m_worker.joinable()) return;
    // A thread the service answers silences the voice and closes the connection at once. Every
    // libspeechd call waits for the service's answer without end, so a thread the service holds
    // is not waited for: it owns all it touches (the shared state, its own copies, the
    // listeners that are never destroyed), and the program may end without it.
    bool finished = false;
    {
        std::unique_lock lock(m_shared->mutex);
        finished =
            m_shared->changed.wait_for(lock, QUIT_WAIT, [this] { return m_shared->finished; });
    }
    if (finished) {
        m_worker.join();
    } else {
        m_worker.detach();
    }
}

void SpeechdVoice::start() const {
    // A voice is never a const object: only its queries are const, and they start it too.
    std::call_once(m_started, [self = const_cast<SpeechdVoice*>(this)] { self->start_worker(); });
}

void SpeechdVoice::start_worker() {
    // Where the service is, read here (SPEECHD_ADDRESS, else the user's own socket) so that the
    // thread never reads the environment; none read means libspeechd's own default.
    char* error = nullptr;
    std::shared_ptr<void> address(spd_get_default_address(&error), AddressFreer{});
    std::free(error);
    try {
        m_worker = std::thread(run, m_shared, m_client, std::move(address));
    } catch (const std::system_error&) {
        // No thread to be had: the voice stays silent and says it could not reach the service.
        std::lock_guard lock(m_shared->mutex);
        m_shared->searched = true;
        m_shared->reason = SPEECHD_NOT_CONNECTED;
    }
}

bool SpeechdVoice::searched_without_thread() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->searched;
}

bool SpeechdVoice::has_korean_voice() const {
    start();
    return m_shared->korean.load();
}

std::string SpeechdVoice::unavailable_reason() const {
    start();
    std::lock_guard lock(m_shared->mutex);
    return m_shared->korean.load() ? std::string() : m_shared->reason;
}

void SpeechdVoice::speak(const std::string& text) {
    start();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->pending_text = text;
        m_shared->pending_stop = false;
        // Speaking from now on, although the thread has yet to hand the text over.
        m_shared->speaking = m_shared->korean.load();
    }
    m_shared->changed.notify_all();
}

void SpeechdVoice::stop() {
    start();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->pending_text.reset();
        m_shared->pending_stop = true;
        m_shared->speaking = false;
    }
    m_shared->changed.notify_all();
}

bool SpeechdVoice::is_speaking() const {
    return m_shared->speaking.load();
}

bool SpeechdVoice::wait_for_search(std::chrono::milliseconds timeout) const {
    start();
    std::unique_lock lock(m_shared->mutex);
    return m_shared->changed.wait_for(lock, timeout, [this] { return m_shared->searched; });
}

std::string SpeechdVoice::chosen_module() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->module;
}

std::string SpeechdVoice::chosen_voice() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->voice;
}

void SpeechdVoice::run(const std::shared_ptr<Shared>& shared, const std::string& client,
                       const std::shared_ptr<void>& address) {
    // Declared first, so done last: once the connection below has closed.
    const AtScopeEnd finished([&shared] {
        {
            std::lock_guard lock(shared->mutex);
            shared->finished = true;
        }
        shared->changed.notify_all();
    });
    const auto quitting = [&shared] {
        std::lock_guard lock(shared->mutex);
        return shared->quit;
    };
    char* error = nullptr;
    // Threaded: only so does the service tell when a message has ended.
    Connection connection(spd_open2(client.c_str(), "voice", nullptr, SPD_MODE_THREADED,
                                    static_cast<const SPDConnectionAddress*>(address.get()), 1,
                                    &error));
    std::free(error);
    std::optional<KoreanVoice> korean;
    // A voice gone while the service was being reached searches for nobody.
    if (connection && !quitting()) korean = find_korean_voice(connection.get(), quitting);
    if (korean) {
        spd_set_synthesis_voice(connection.get(), korean->voice.c_str());
        spd_set_language(connection.get(), "ko");
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->searched = true;
        if (korean) {
            shared->module = korean->module;
            shared->voice = korean->voice;
            shared->reason.clear();
        } else {
            shared->reason = connection ? SPEECHD_NO_KOREAN : SPEECHD_NOT_CONNECTED;
        }
        shared->korean = korean.has_value();
    }
    shared->changed.notify_all();

    // A message ends by being said to its end or by being cancelled. It counts only when it is
    // the last one said and no newer text waits for the thread.
    std::optional<FinishedListening> listening;
    if (korean) {
        listening.emplace(connection.get(), [weak = std::weak_ptr<Shared>(shared)](std::size_t id) {
            const std::shared_ptr<Shared> told = weak.lock();
            if (!told) return;
            std::lock_guard lock(told->mutex);
            told->last_finished = std::max(told->last_finished, id);
            if (id == told->message && !told->pending_text) told->speaking = false;
        });
    }

    // Requests until the voice is destroyed; only the latest one matters.
    for (;;) {
        std::optional<std::string> text;
        bool stop = false;
        {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(
                lock, [&] { return shared->quit || shared->pending_text || shared->pending_stop; });
            if (shared->quit) break;
            text = std::exchange(shared->pending_text, std::nullopt);
            stop = std::exchange(shared->pending_stop, false);
        }
        if (!korean) continue;
        // Whatever is being said stops first, so a new reading starts at once.
        const bool cancelled = spd_cancel(connection.get()) == 0;
        bool said = false;
        if (text) {
            const int id = spd_say(connection.get(), SPD_TEXT, text->c_str());
            said = id > 0;
            std::lock_guard lock(shared->mutex);
            if (said) shared->message = static_cast<std::size_t>(id);
            // Not said, or said and over already (a very short text): silent again, unless a
            // newer text waits.
            const bool over = !said || shared->last_finished >= shared->message;
            if (over && !shared->pending_text) shared->speaking = false;
        }
        if ((stop && cancelled) || said) ++shared->accepted;
    }
    if (korean) spd_cancel(connection.get());
    listening.reset();
}

std::unique_ptr<family::SpeechVoice> make_desktop_voice() {
    const char* name = program_invocation_short_name;
    return std::make_unique<SpeechdVoice>(name != nullptr && *name != '\0' ? name : "game");
}

}  // namespace platform
