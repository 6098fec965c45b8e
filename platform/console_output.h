// Text for the person at the console (the start-up banner, a failure's one line), in UTF-8.
#pragma once

#include <string_view>

namespace platform {

// Writes `utf8` to standard output and flushes it. Where standard output is a Windows console,
// the text goes through the console's own wide-character call so that Korean reads right;
// a pipe or a file always receives the UTF-8 bytes unchanged.
void write_console_text(std::string_view utf8);
// The same for standard error.
void write_console_error(std::string_view utf8);

}  // namespace platform
