// Which SAPI voices speak Korean: a voice token's "Language" attribute lists the language ids it
// speaks as hexadecimal numbers separated by semicolons ("412", "409;9"). Plain text, so that it
// is tested on every system, not only under Windows.
#pragma once

#include <string_view>

namespace platform {

// Whether `language_attribute` lists a Korean language id (primary language 0x12, any
// sublanguage: 0x412 is Korean as spoken in Korea).
bool lists_korean(std::string_view language_attribute);

}  // namespace platform
