// The Linux voice against a real speech-dispatcher of the test's own (its own socket, settings
// and output modules, audio into ALSA's null device): the Korean voice found among the modules,
// the Korean reason without one or without the service, and requests the service accepts. And
// against a stand-in service that stops answering: the voice's end never waits for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/speechd_voice.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_dir.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// libspeechd reads espeak-ng's list of thousands of voices with a strstr from each line's start,
// and AddressSanitizer's strstr measures the whole rest of the list on every call: the search
// then takes hours, not seconds. The sanitizer still checks every other read and write.
extern "C" const char* __asan_default_options() {
    return "intercept_strstr=0";
}
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path MODULES = "/usr/lib/speech-dispatcher-modules";
// Long enough for espeak-ng to list its hundreds of voices on a busy machine, also under the
// sanitizers; a search that finds the voice ends the wait at once.
constexpr auto SEARCH_TIME = 120s;
// What the service is waited for (its socket, a request taken, a message ended): only a hang takes
// this long, a loaded machine starting the service and its modules slowly included.
constexpr auto SERVICE_TIME = 120s;

// Waits for `done` up to `limit`, looking again every few milliseconds.
template <class Done>
bool wait_until(Done done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A speech-dispatcher with only the output modules named, stopped with the object.
class PrivateDispatcher {
public:
    explicit PrivateDispatcher(const std::vector<std::string>& modules) {
        fs::create_directories(m_dir.path() / "modules");
        fs::create_directories(m_dir.path() / "conf" / "modules");
        for (const std::string& module : modules) {
            fs::create_symlink(MODULES / ("sd_" + module),
                               m_dir.path() / "modules" / ("sd_" + module));
        }
        std::ofstream(m_dir.path() / "conf" / "speechd.conf")
            << "LogLevel 1\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n";
        const std::string socket = (m_dir.path() / "speechd.sock").string();
        std::vector<std::string> args{"speech-dispatcher",
                                      "--run-single",
                                      "--timeout",
                                      "0",
                                      "--communication-method",
                                      "unix_socket",
                                      "--socket-path",
                                      socket,
                                      "--config-dir",
                                      (m_dir.path() / "conf").string(),
                                      "--module-dir",
                                      (m_dir.path() / "modules").string(),
                                      "--log-dir",
                                      m_dir.path().string(),
                                      "--pid-file",
                                      (m_dir.path() / "pid").string()};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Its own words go to a file beside its log, not into the test's output.
        const std::string words = (m_dir.path() / "words.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, words.c_str(), O_WRONLY | O_CREAT, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&m_pid, "speech-dispatcher", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        address = "unix_socket:" + socket;
        ready = m_pid > 0 && wait_until([&] { return fs::exists(socket); }, SERVICE_TIME);
    }
    ~PrivateDispatcher() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    std::string address;
    bool ready = false;

private:
    test_support::TempDir m_dir;
    pid_t m_pid = -1;
};

// The voice as the game makes it, told where the service is as libspeechd is told. Where no
// service runs, libspeechd would start one there: the user's speech-dispatcher settings (under
// XDG_CONFIG_HOME, which the started one reads) forbid it, so none is left running.
class VoiceAt {
public:
    explicit VoiceAt(const std::string& address) {
        fs::create_directories(m_config.path() / "speech-dispatcher");
        std::ofstream(m_config.path() / "speech-dispatcher" / "speechd.conf")
            << "DisableAutoSpawn\n";
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        setenv("SPEECHD_ADDRESS", address.c_str(), 1);
        voice = std::make_unique<platform::SpeechdVoice>("karubin-test");
    }
    ~VoiceAt() {
        voice.reset();
        unsetenv("SPEECHD_ADDRESS");
        unsetenv("XDG_CONFIG_HOME");
    }
    std::unique_ptr<platform::SpeechdVoice> voice;

private:
    test_support::TempDir m_config;
};

// A speech service of the test's own that speaks SSIP as far as the voice needs (one output
// module with a Korean voice) and can stop answering, as a stalled speech-dispatcher does: it
// still takes every line sent, and answers none until it is let go.
class FakeService {
public:
    FakeService() {
        address = "unix_socket:" + (m_dir.path() / "fake.sock").string();
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const std::string path = (m_dir.path() / "fake.sock").string();
        std::snprintf(where.sun_path, sizeof where.sun_path, "%s", path.c_str());
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ready = m_listening >= 0 && ::pipe2(m_wake, O_CLOEXEC) == 0 &&
                ::bind(m_listening, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 &&
                ::listen(m_listening, 4) == 0;
        if (ready) m_thread = std::thread([this] { serve(); });
    }
    ~FakeService() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        wake();
        if (m_thread.joinable()) m_thread.join();
        for (int fd : {m_listening, m_wake[0], m_wake[1]})
            if (fd >= 0) ::close(fd);
    }
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // From the first line beginning with `command` on, nothing is answered; what comes waits.
    void stall_at(const std::string& command) {
        std::lock_guard lock(m_mutex);
        m_stall_at = command;
    }
    // Answers what waited, and everything after.
    void let_go() {
        {
            std::lock_guard lock(m_mutex);
            m_stalled = false;
        }
        wake();
    }
    // Waits for a line beginning with `command` to come, answered or not.
    bool wait_to_hear(const std::string& command) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, test_support::HANG_GUARD, [&] { return heard(command); });
    }
    bool has_heard(const std::string& command) {
        std::lock_guard lock(m_mutex);
        return heard(command);
    }
    // Waits for the voice to close the connection it opened.
    bool wait_for_goodbye() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, test_support::HANG_GUARD,
                                  [&] { return m_connected && m_client < 0; });
    }

    std::string address;
    bool ready = false;

private:
    bool heard(const std::string& command) const {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const std::string& line) { return line.rfind(command, 0) == 0; });
    }
    void wake() {
        const char byte = 0;
        if (m_wake[1] >= 0) {
            [[maybe_unused]] const auto written = ::write(m_wake[1], &byte, 1);
        }
    }
    // The service's answer to one line ("" for the lines of a text being sent).
    std::string answer(const std::string& line) {
        if (m_receiving) {
            if (line == ".") {
                m_receiving = false;
                return "225-1\r\n225 OK MESSAGE QUEUED\r\n";
            }
            return {};
        }
        if (line.rfind("SET SELF CLIENT_NAME", 0) == 0) return "208 OK CLIENT NAME SET\r\n";
        if (line == "LIST OUTPUT_MODULES") return "250-fake\r\n250 OK MODULE LIST SENT\r\n";
        if (line == "LIST SYNTHESIS_VOICES")
            return "249-korean\tko\tnone\r\n249 OK VOICE LIST SENT\r\n";
        if (line == "HISTORY GET CLIENT_ID") return "245-1\r\n245 OK CLIENT ID SENT\r\n";
        if (line == "SPEAK" || line == "speak") {
            m_receiving = true;
            return "230 OK RECEIVING DATA\r\n";
        }
        return "200 OK\r\n";
    }
    void serve() {
        std::string pending;  // bytes of a line still coming
        std::deque<std::string> waiting;
        for (;;) {
            pollfd watched[3] = {{m_wake[0], POLLIN, 0}, {m_listening, POLLIN, 0}, {-1, POLLIN, 0}};
            {
                std::lock_guard lock(m_mutex);
                if (m_closing) break;
                watched[2].fd = m_client;
            }
            if (::poll(watched, 3, -1) < 0) continue;
            if (watched[0].revents & POLLIN) {
                char drained[16];
                [[maybe_unused]] const auto got = ::read(m_wake[0], drained, sizeof drained);
            }
            if (watched[1].revents & POLLIN) {
                const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
                std::lock_guard lock(m_mutex);
                if (m_client >= 0 || client < 0) {
                    if (client >= 0) ::close(client);  // one voice at a time
                } else {
                    m_client = client;
                    m_connected = true;
                }
            }
            if (m_client >= 0 && (watched[2].revents & (POLLIN | POLLHUP))) {
                char bytes[4096];
                const ssize_t got = ::read(m_client, bytes, sizeof bytes);
                if (got <= 0) {
                    ::close(m_client);
                    std::lock_guard lock(m_mutex);
                    m_client = -1;
                    m_changed.notify_all();
                    continue;
                }
                pending.append(bytes, static_cast<std::size_t>(got));
                for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                    waiting.push_back(pending.substr(0, end));
                    pending.erase(0, end + 2);
                    std::lock_guard lock(m_mutex);
                    m_lines.push_back(waiting.back());
                    m_changed.notify_all();
                }
            }
            std::string replies;
            {
                std::lock_guard lock(m_mutex);
                for (; !waiting.empty() && !m_stalled; waiting.pop_front()) {
                    if (!m_stall_at.empty() && waiting.front().rfind(m_stall_at, 0) == 0) {
                        m_stalled = true;
                        m_stall_at.clear();
                        break;
                    }
                    replies += answer(waiting.front());
                }
            }
            if (m_client >= 0 && !replies.empty()) {
                [[maybe_unused]] const auto sent =
                    ::write(m_client, replies.data(), replies.size());
            }
        }
        if (m_client >= 0) ::close(m_client);
    }

    test_support::TempDir m_dir;
    int m_listening = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex.
    bool m_closing = false;
    bool m_stalled = false;
    std::string m_stall_at;
    bool m_connected = false;
    int m_client = -1;
    std::vector<std::string> m_lines;
    // The serving thread's own.
    bool m_receiving = false;
};

TEST(SpeechdVoice, FindsEspeakNgsKoreanVoiceBehindAModuleWithoutOneAndSpeaks) {
    PrivateDispatcher dispatcher({"dummy", "espeak-ng"});
    ASSERT_TRUE(dispatcher.ready) << "speech-dispatcher did not start";
    VoiceAt at(dispatcher.address);
    platform::SpeechdVoice& voice = *at.voice;
    // Asking starts the search; until it ends the voice says it is looking (a search that ended
    // already, which listing espeak-ng's voices makes unlikely, says nothing).
    const std::string first = voice.unavailable_reason();
    EXPECT_TRUE(first == platform::SPEECHD_SEARCHING || first.empty()) << first;
    ASSERT_TRUE(voice.wait_for_search(SEARCH_TIME));
    EXPECT_TRUE(voice.has_korean_voice());
    EXPECT_EQ(voice.unavailable_reason(), "");
    EXPECT_EQ(voice.chosen_module(), "espeak-ng");
    EXPECT_FALSE(voice.chosen_voice().empty());
    RecordProperty("korean_voice", voice.chosen_module() + ": " + voice.chosen_voice());

    // The service accepts speak() and stop() in turn. The voice is speaking from the moment it
    // is asked until the service says the message has ended, and no longer once stopped.
    EXPECT_FALSE(voice.is_speaking());
    voice.speak("백지장도 맞들면 낫다.");
    EXPECT_TRUE(voice.is_speaking());
    ASSERT_TRUE(wait_until([&] { return voice.accepted_requests() == 1; }, SERVICE_TIME));
    EXPECT_TRUE(wait_until([&] { return !voice.is_speaking(); }, SERVICE_TIME))
        << "the service never said the message ended";
    voice.speak("백지장도 맞들면 낫다. 1번, 시작만 해도 이미 반은 이룬 셈이다.");
    ASSERT_TRUE(wait_until([&] { return voice.accepted_requests() == 2; }, SERVICE_TIME));
    voice.stop();
    EXPECT_FALSE(voice.is_speaking());
    ASSERT_TRUE(wait_until([&] { return voice.accepted_requests() == 3; }, SERVICE_TIME));
    EXPECT_FALSE(voice.is_speaking());
}

TEST(SpeechdVoice, SaysInKoreanWhyThereIsNoVoice) {
    struct Case {
        const char* what;
        std::vector<std::string> modules;  // empty: no service at all
        const char* reason;
    };
    const std::vector<Case> cases{
        {"only the dummy module, which speaks English", {"dummy"}, platform::SPEECHD_NO_KOREAN},
        {"no service at that address", {}, platform::SPEECHD_NOT_CONNECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PrivateDispatcher> dispatcher;
        test_support::TempDir nowhere;
        std::string address = "unix_socket:" + (nowhere.path() / "none.sock").string();
        if (!c.modules.empty()) {
            dispatcher = std::make_unique<PrivateDispatcher>(c.modules);
            ASSERT_TRUE(dispatcher->ready);
            address = dispatcher->address;
        }
        VoiceAt at(address);
        ASSERT_TRUE(at.voice->wait_for_search(SEARCH_TIME));
        EXPECT_FALSE(at.voice->has_korean_voice());
        EXPECT_EQ(at.voice->unavailable_reason(), c.reason);
        // Without a voice nothing is sent, and nothing fails.
        at.voice->speak("들리지 않습니다");
        at.voice->stop();
        EXPECT_EQ(at.voice->accepted_requests(), 0);
    }
}

TEST(SpeechdVoice, OnlyAQuestionStartsIt) {
    test_support::TempDir nowhere;
    VoiceAt at("unix_socket:" + (nowhere.path() / "none.sock").string());
    // A game that never reads aloud never reaches for the service.
    EXPECT_FALSE(at.voice->started());
    EXPECT_FALSE(at.voice->has_korean_voice());
    EXPECT_TRUE(at.voice->started());
    EXPECT_TRUE(at.voice->wait_for_search(SEARCH_TIME));
}

// The game ends while the service has stopped answering (a speech-dispatcher stopped, or
// stalled): the voice's end waits for it at most a moment, and the thread left behind ends by
// itself, closing its connection, once the service lets it go.
TEST(SpeechdVoice, AServiceThatStopsAnsweringNeverHoldsUpTheEnd) {
    FakeService service;
    ASSERT_TRUE(service.ready);
    service.stall_at("CANCEL SELF");
    VoiceAt at(service.address);
    ASSERT_TRUE(at.voice->wait_for_search(SEARCH_TIME));
    ASSERT_TRUE(at.voice->has_korean_voice()) << at.voice->unavailable_reason();
    EXPECT_EQ(at.voice->chosen_voice(), "korean");
    at.voice->speak("백지장도 맞들면 낫다.");
    // The voice's thread is now waiting for an answer that does not come.
    ASSERT_TRUE(service.wait_to_hear("CANCEL SELF"));
    EXPECT_TRUE(test_support::returns_within([&at] { at.voice.reset(); }))
        << "the voice's end waited for the service";
    service.let_go();
    EXPECT_TRUE(service.wait_for_goodbye());
}

// The game ends while the voice is still reaching the service: its end does not wait, and the
// thread, once answered, searches no further for a voice nobody will hear.
TEST(SpeechdVoice, AVoiceGoneWhileTheServiceIsBeingReachedSearchesNoFurther) {
    FakeService service;
    ASSERT_TRUE(service.ready);
    service.stall_at("SET SELF CLIENT_NAME");
    VoiceAt at(service.address);
    EXPECT_FALSE(at.voice->has_korean_voice());  // starts the search
    ASSERT_TRUE(service.wait_to_hear("SET SELF CLIENT_NAME"));
    EXPECT_TRUE(test_support::returns_within([&at] { at.voice.reset(); }))
        << "the voice's end waited for the service";
    service.let_go();
    EXPECT_TRUE(service.wait_for_goodbye());
    EXPECT_FALSE(service.has_heard("LIST OUTPUT_MODULES"));
}

}  // namespace
