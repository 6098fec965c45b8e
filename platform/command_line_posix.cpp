// POSIX systems hand the arguments over as the bytes they were given (UTF-8 on our systems).
#include "platform/command_line.h"

namespace platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    if (argc <= 1 || argv == nullptr) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace platform
