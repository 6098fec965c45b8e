// Players' names as a reader sees them: cleaned of what cannot be seen, in one Unicode form
// (NFC), counted in the characters a reader counts (grapheme clusters) and compared as they look.
// Built on utf8proc, which holds Unicode's tables; nothing here keeps a table of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace family {

// A name is cut to this many characters as a reader counts them (a Hangul syllable, typed whole
// or as its letters, is one; so is an emoji with its skin tone): a button shows it whole.
inline constexpr std::size_t MAX_NAME_CHARACTERS = 20;

// A typed name made fit to keep: invalid UTF-8, control characters and the characters that
// cannot be seen (zero-width and direction marks, the byte-order mark, Hangul fillers) dropped,
// any kind of space and line break made one space, spaces at either end trimmed, NFC, cut to
// MAX_NAME_CHARACTERS without splitting a character. Empty when nothing is left. Cleaning a
// cleaned name changes nothing.
std::string clean_player_name(std::string_view typed);

// Whether cleaning `typed` keeps every character a reader would see in it: it is valid UTF-8 and
// not longer than MAX_NAME_CHARACTERS. (Spaces, NFC and the invisible characters do not count.)
bool player_name_fits(std::string_view typed);

// Whether two names are one name to the eye: equal once cleaned and once the forms of a
// character that look alike (full-width letters, the many dashes and quotes) are made one. A
// name that cleans to nothing is nobody's.
bool same_player_name(std::string_view a, std::string_view b);

// The number of characters a reader counts in UTF-8 text (grapheme clusters).
std::size_t name_characters(std::string_view text);

// The longest start of `text` with at most `count` characters, never ending inside one.
std::string_view name_start(std::string_view text, std::size_t count);

// `text` without its last character (the whole syllable, emoji or letter with its marks).
std::string_view name_without_last(std::string_view text);

}  // namespace family
