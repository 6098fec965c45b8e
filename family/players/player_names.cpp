// Players' names through utf8proc: its categories say what cannot be seen, its normalisation
// gives one form to characters typed whole or in parts, its grapheme breaks say what a reader
// counts as one character.
#include "family/players/player_names.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace family {

namespace {

// The code point at the start of `text` and its length in bytes; -1 and a length of 1 for a
// byte that does not start valid UTF-8 (overlong forms and surrogates included).
std::pair<utf8proc_int32_t, std::size_t> decode(std::string_view text) {
    utf8proc_int32_t code = -1;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                         static_cast<utf8proc_ssize_t>(text.size()), &code);
    if (length <= 0 || code < 0) return {-1, 1};
    return {code, static_cast<std::size_t>(length)};
}

void append(std::string& out, utf8proc_int32_t code) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(code, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// `text` mapped by utf8proc with `options` (valid UTF-8 in, so the mapping cannot fail).
std::string mapped(const std::string& text, int options) {
    utf8proc_uint8_t* result = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &result,
                     static_cast<utf8proc_option_t>(options));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    if (length < 0) return text;
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

enum class Kind { KEPT, SPACE, DROPPED };

// What a name does with a character: tabs, line breaks and every space separator are the space
// they look like; controls, format characters (zero-width and direction marks, the byte-order
// mark) and the other default-ignorable ones (the Hangul fillers) are not seen, so they go.
// Variation selectors and the combining grapheme joiner are ignorable too but mark the character
// before them (an emoji's colour form): they stay with it.
Kind kind_of(utf8proc_int32_t code) {
    const utf8proc_property_t* property = utf8proc_get_property(code);
    switch (property->category) {
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return Kind::SPACE;
        case UTF8PROC_CATEGORY_CC:
            return code == '\t' || code == '\n' || code == '\r' || code == 0x0B || code == 0x0C
                       ? Kind::SPACE
                       : Kind::DROPPED;
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
            return Kind::DROPPED;
        case UTF8PROC_CATEGORY_MN:
            return Kind::KEPT;
        default:
            return property->ignorable ? Kind::DROPPED : Kind::KEPT;
    }
}

// The byte offsets where each character of `text` ends, in order. A byte that is not valid
// UTF-8 is a character of its own.
std::vector<std::size_t> character_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [code, length] = decode(text.substr(at));
        const bool breaks =
            previous < 0 || code < 0 || utf8proc_grapheme_break_stateful(previous, code, &state);
        if (breaks && at > 0) ends.push_back(at);
        if (breaks) state = 0;
        previous = code;
        at += length;
    }
    if (at > 0) ends.push_back(at);
    return ends;
}

// The name with nothing unseen, one space for any run of spaces, no space at either end and
// NFC; its length untouched. `invalid` says whether a byte was not valid UTF-8.
std::string tidied(std::string_view typed, bool& invalid) {
    std::string text;
    bool space_pending = false;
    invalid = false;
    while (!typed.empty()) {
        const auto [code, length] = decode(typed);
        typed.remove_prefix(length);
        if (code < 0) {
            invalid = true;
            continue;
        }
        const Kind kind = kind_of(code);
        if (kind == Kind::DROPPED) continue;
        if (kind == Kind::SPACE) {
            space_pending = !text.empty();
            continue;
        }
        if (space_pending) text += ' ';
        space_pending = false;
        append(text, code);
    }
    // Dropped first, composed after: letters that a dropped mark kept apart compose as they
    // show.
    return mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
}

}  // namespace

std::string clean_player_name(std::string_view typed) {
    bool invalid = false;
    std::string name = tidied(typed, invalid);
    name.resize(name_start(name, MAX_NAME_CHARACTERS).size());
    // Cut after a space: the space goes too.
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool player_name_fits(std::string_view typed) {
    bool invalid = false;
    const std::string name = tidied(typed, invalid);
    return !invalid && name_characters(name) <= MAX_NAME_CHARACTERS;
}

bool same_player_name(std::string_view a, std::string_view b) {
    const auto look = [](std::string_view name) {
        return mapped(clean_player_name(name),
                      UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_LUMP);
    };
    const std::string seen = look(a);
    return !seen.empty() && seen == look(b);
}

std::size_t name_characters(std::string_view text) {
    return character_ends(text).size();
}

std::string_view name_start(std::string_view text, std::size_t count) {
    const std::vector<std::size_t> ends = character_ends(text);
    if (ends.size() <= count) return text;
    return text.substr(0, count == 0 ? 0 : ends[count - 1]);
}

std::string_view name_without_last(std::string_view text) {
    const std::vector<std::size_t> ends = character_ends(text);
    return text.substr(0, ends.size() < 2 ? 0 : ends[ends.size() - 2]);
}

}  // namespace family
