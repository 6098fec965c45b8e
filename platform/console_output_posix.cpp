// Console output where terminals take UTF-8 as it is (Linux, macOS, the browser's console).
#include <iostream>

#include "platform/console_output.h"

namespace platform {

void write_console_text(std::string_view utf8) {
    std::cout << utf8;
    std::cout.flush();
}

void write_console_error(std::string_view utf8) {
    std::cerr << utf8;
    std::cerr.flush();
}

}  // namespace platform
