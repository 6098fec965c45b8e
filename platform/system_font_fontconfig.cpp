// The desktop's system font lookup through fontconfig: the exact family asked for, bold when
// the family has a bold face, and only if it covers Hangul.
#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "platform/system_font.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {

// The families behind the normalised names the font chain uses; any other name is taken to
// be the family's own name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> FAMILY_NAMES{{
    {"notosanscjkkr", "Noto Sans CJK KR"},
    {"malgungothic", "Malgun Gothic"},
    {"applegothic", "AppleGothic"},
}};

constexpr FcChar32 HANGUL_SYLLABLE_GA = 0xAC00;

std::string family_for(std::string_view normalised_family) {
    for (const auto& [name, family] : FAMILY_NAMES) {
        if (name == normalised_family) return std::string(family);
    }
    return std::string(normalised_family);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig always answers with its best match, whatever was asked; the match counts only
// when one of its family names is the one requested.
bool has_family(FcPattern* match, const std::string& wanted) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (normalised_family_name(reinterpret_cast<const char*>(value)) == wanted) return true;
    }
    return false;
}

bool covers_hangul(FcPattern* match) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    return FcCharSetHasChar(charset, HANGUL_SYLLABLE_GA) == FcTrue;
}

bool fontconfig_ready() {
    static const bool ready = [] {
#if defined(__SANITIZE_ADDRESS__)
        // fontconfig loses a few bytes while parsing its configuration files; that is its
        // own, once per process, and would otherwise fail every sanitizer run.
        __lsan::ScopedDisabler ignore_fontconfig_leaks;
#endif
        return FcInit() == FcTrue;
    }();
    return ready;
}

}  // namespace

std::optional<SystemFontFile> find_system_font(std::string_view normalised_family) {
    if (!fontconfig_ready()) return std::nullopt;
    const std::string family = family_for(normalised_family);

    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    if (!has_family(match.get(), normalised_family_name(family)) || !covers_hangul(match.get())) {
        return std::nullopt;
    }

    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return SystemFontFile{std::filesystem::path(reinterpret_cast<const char*>(file)), index};
}

}  // namespace platform
