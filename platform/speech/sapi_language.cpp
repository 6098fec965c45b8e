// Reading a SAPI voice token's language list.
#include "platform/speech/sapi_language.h"

#include <charconv>

namespace platform {

namespace {

constexpr unsigned PRIMARY_LANGUAGE_MASK = 0x3FF;
constexpr unsigned LANG_KOREAN_ID = 0x12;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool lists_korean(std::string_view language_attribute) {
    while (!language_attribute.empty()) {
        const std::size_t semicolon = language_attribute.find(';');
        std::string_view item = trimmed(language_attribute.substr(0, semicolon));
        language_attribute.remove_prefix(
            semicolon == std::string_view::npos ? language_attribute.size() : semicolon + 1);
        if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
            item.remove_prefix(2);
        }
        unsigned id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id, 16);
        if (error == std::errc() && end == item.data() + item.size() && !item.empty() &&
            (id & PRIMARY_LANGUAGE_MASK) == LANG_KOREAN_ID) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
