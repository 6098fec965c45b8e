// The Windows voice: SAPI 5's ISpVoice with a Korean voice token, speaking asynchronously.
#include "platform/speech/sapi_voice.h"

// windows.h first: the SAPI headers need its types.
// clang-format off
#include <windows.h>
#include <sapi.h>
// clang-format on
#include <wrl/client.h>

#include <cstdio>

#include "platform/speech/desktop_voice.h"
#include "platform/speech/sapi_language.h"

namespace platform {

namespace {

using Microsoft::WRL::ComPtr;

// Windows' newer voices, which SAPI 5 can use although it does not list them itself.
constexpr const wchar_t* ONE_CORE_VOICES =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";

// A little slower than the voice's own pace: the players are older and many hear less well.
constexpr long CALM_RATE = -1;

std::string utf8_of(const wchar_t* text) {
    if (text == nullptr || *text == L'\0') return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

std::wstring wide_of(const std::string& text) {
    if (text.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// A string value of a token's "Attributes" key; empty when it has none.
std::string attribute(ISpObjectToken& token, const wchar_t* name) {
    ComPtr<ISpDataKey> attributes;
    if (FAILED(token.OpenKey(L"Attributes", &attributes))) return {};
    wchar_t* value = nullptr;
    if (FAILED(attributes->GetStringValue(name, &value))) return {};
    std::string text = utf8_of(value);
    CoTaskMemFree(value);
    return text;
}

// COM on this thread for as long as it lives. SDL or the host may have started COM here
// already, in either model; SAPI works in both, so a thread already set up is used as it is.
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

// Each voice token of a category, with the token itself when `tokens` is given.
void collect_voices(const wchar_t* category_id, std::vector<SapiVoiceToken>& found,
                    std::vector<ComPtr<ISpObjectToken>>* tokens) {
    ComPtr<ISpObjectTokenCategory> category;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                IID_PPV_ARGS(&category))) ||
        FAILED(category->SetId(category_id, FALSE))) {
        return;
    }
    ComPtr<IEnumSpObjectTokens> each;
    ULONG count = 0;
    if (FAILED(category->EnumTokens(nullptr, nullptr, &each)) || FAILED(each->GetCount(&count))) {
        return;
    }
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<ISpObjectToken> token;
        if (FAILED(each->Item(i, &token))) continue;
        wchar_t* id = nullptr;
        SapiVoiceToken voice;
        if (SUCCEEDED(token->GetId(&id))) {
            voice.id = utf8_of(id);
            CoTaskMemFree(id);
        }
        voice.name = attribute(*token.Get(), L"Name");
        voice.languages = attribute(*token.Get(), L"Language");
        found.push_back(std::move(voice));
        if (tokens) tokens->push_back(std::move(token));
    }
}

class SapiVoice final : public family::SpeechVoice {
public:
    SapiVoice() {
        if (!m_com.usable() ||
            FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&m_voice)))) {
            m_voice.Reset();
            m_reason = "이 컴퓨터의 Windows 음성 기능을 쓸 수 없습니다.";
            return;
        }
        // The voices are asked for their language here, not through SAPI's attribute search,
        // which some SAPI versions answer with every voice.
        std::vector<SapiVoiceToken> voices;
        std::vector<ComPtr<ISpObjectToken>> tokens;
        collect_voices(SPCAT_VOICES, voices, &tokens);
        collect_voices(ONE_CORE_VOICES, voices, &tokens);
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (lists_korean(voices[i].languages) &&
                SUCCEEDED(m_voice->SetVoice(tokens[i].Get()))) {
                m_voice->SetRate(CALM_RATE);
                m_korean = true;
                return;
            }
        }
        m_reason =
            "이 컴퓨터에 한국어 음성이 없습니다. Windows 설정의 '시간 및 언어 > 음성'에서 "
            "한국어 음성을 추가할 수 있습니다.";
    }

    ~SapiVoice() override {
        if (m_voice) stop();
        // The voice goes before COM does.
        m_voice.Reset();
    }

    bool has_korean_voice() const override { return m_korean; }
    std::string unavailable_reason() const override { return m_korean ? std::string() : m_reason; }

    void speak(const std::string& text) override {
        if (!m_korean) return;
        const std::wstring wide = wide_of(text);
        // Not XML: a proverb's text is read as it stands, whatever characters it holds.
        const HRESULT result = m_voice->Speak(
            wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
        if (FAILED(result) && !m_failure_told) {
            m_failure_told = true;
            std::fprintf(stderr, "karubin: the Windows voice could not speak (0x%08lX)\n",
                         static_cast<unsigned long>(result));
        }
    }

    void stop() override {
        if (!m_korean) return;
        // Nothing to say, with what is queued purged: SAPI's way of falling silent at once.
        m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    }
    bool is_speaking() const override {
        // S_FALSE: not all of it said yet within no time at all, also while it waits to start.
        return m_korean && m_voice->WaitUntilDone(0) == S_FALSE;
    }

private:
    ComApartment m_com;
    ComPtr<ISpVoice> m_voice;
    bool m_korean = false;
    bool m_failure_told = false;
    std::string m_reason;
};

}  // namespace

std::vector<SapiVoiceToken> list_sapi_voices() {
    ComApartment com;
    std::vector<SapiVoiceToken> voices;
    if (!com.usable()) return voices;
    collect_voices(SPCAT_VOICES, voices, nullptr);
    collect_voices(ONE_CORE_VOICES, voices, nullptr);
    return voices;
}

std::unique_ptr<family::SpeechVoice> make_desktop_voice() {
    return std::make_unique<SapiVoice>();
}

}  // namespace platform
