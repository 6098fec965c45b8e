// The program's command-line arguments as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name. On Windows `argv` holds them in the ANSI code page,
// which loses Korean file names; there they are read again from the wide command line.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace platform
