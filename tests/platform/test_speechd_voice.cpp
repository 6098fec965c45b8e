// The Linux voice against a real speech-dispatcher of the test's own (its own socket, settings
// and output modules, audio into ALSA's null device): the Korean voice found among the modules,
// the Korean reason without one or without the service, and requests the service accepts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/speechd_voice.h"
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

}  // namespace
