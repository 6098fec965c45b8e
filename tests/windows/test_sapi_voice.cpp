// The Windows voice's calls into SAPI 5 through COM, run under Wine: the voices are listed from
// the registry with their languages, and a voice that cannot speak Korean says why. Wine's SAPI
// lists voices but cannot speak, so speaking itself is left to a real Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/speech/desktop_voice.h"
#include "platform/speech/sapi_voice.h"

namespace {

constexpr const wchar_t* TEST_TOKEN_KEY =
    L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\KarubinTestKoreanVoice";

// A Korean voice token in the registry for the test's length, with no engine behind it: SAPI
// lists it, and cannot speak with it.
class RegisteredToken {
public:
    RegisteredToken() {
        HKEY attributes = nullptr;
        const std::wstring key = std::wstring(TEST_TOKEN_KEY) + L"\\Attributes";
        m_made = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                 &attributes, nullptr) == ERROR_SUCCESS;
        if (!m_made) return;
        set(attributes, L"Language", L"412");
        set(attributes, L"Name", L"카루빈 시험 음성");
        RegCloseKey(attributes);
    }
    ~RegisteredToken() {
        if (m_made) RegDeleteTreeW(HKEY_LOCAL_MACHINE, TEST_TOKEN_KEY);
        if (m_made) RegDeleteKeyW(HKEY_LOCAL_MACHINE, TEST_TOKEN_KEY);
    }
    RegisteredToken(const RegisteredToken&) = delete;
    RegisteredToken& operator=(const RegisteredToken&) = delete;
    bool made() const { return m_made; }

private:
    static void set(HKEY key, const wchar_t* name, const std::wstring& value) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    bool m_made = false;
};

TEST(SapiVoiceTest, ListsTheRegisteredVoicesWithTheirLanguages) {
    RegisteredToken token;
    ASSERT_TRUE(token.made());
    const std::vector<platform::SapiVoiceToken> voices = platform::list_sapi_voices();
    const auto ours = std::find_if(voices.begin(), voices.end(), [](const auto& voice) {
        return voice.id.find("KarubinTestKoreanVoice") != std::string::npos;
    });
    ASSERT_NE(ours, voices.end()) << voices.size() << " voices listed";
    EXPECT_EQ(ours->languages, "412");
    EXPECT_EQ(ours->name, "카루빈 시험 음성");
}

// A voice that lists Korean but cannot be chosen (here: no engine behind the token) is no Korean
// voice: the control stays hidden, the settings screen says why, and speaking does nothing.
TEST(SapiVoiceTest, AVoiceThatCannotSpeakKoreanSaysWhy) {
    RegisteredToken token;
    ASSERT_TRUE(token.made());
    const std::unique_ptr<family::SpeechVoice> voice = platform::make_desktop_voice();
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->has_korean_voice());
    EXPECT_NE(voice->unavailable_reason().find("한국어 음성"), std::string::npos)
        << voice->unavailable_reason();
    voice->speak("가는 말이 고와야 오는 말이 곱다");
    EXPECT_FALSE(voice->is_speaking());
    voice->stop();
}

// COM may already be set up on the thread in the other model (as a host's library may do);
// the voice still starts and answers.
TEST(SapiVoiceTest, StartsOnAThreadWhereCOMIsMultithreaded) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    {
        const std::unique_ptr<family::SpeechVoice> voice = platform::make_desktop_voice();
        EXPECT_EQ(voice->has_korean_voice(), voice->unavailable_reason().empty());
        EXPECT_FALSE(platform::list_sapi_voices().empty());
    }
    CoUninitialize();
}

}  // namespace
