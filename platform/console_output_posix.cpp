// Console output where terminals take UTF-8 as it is (Linux, macOS, the browser's console).
#include <iostream>

#include "platform/console_output.h"

namespace platform {

void write_console_text(std::string_view utf8) {
    std::cout << utf8;
    std::cout.flush();
}

}  // namespace platform
