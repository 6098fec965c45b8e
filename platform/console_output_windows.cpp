// Console output on Windows. The C runtime hands narrow text to the console in the ANSI code
// page, which garbles Korean even after SetConsoleOutputCP(CP_UTF8); WriteConsoleW takes the
// text as UTF-16. It works only on a real console, so a pipe or file gets the UTF-8 bytes.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/console_output.h"

namespace platform {

namespace {

void write_console(DWORD handle, std::FILE* stream, std::string_view utf8) {
    std::cout.flush();
    std::cerr.flush();
    const HANDLE out = GetStdHandle(handle);
    DWORD mode = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode) &&
        utf8.size() < 0x10000000) {
        const int length = static_cast<int>(utf8.size());
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        const int converted =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), length);
        if (converted > 0 || length == 0) {
            // The console wants CR LF; it is given the line ends a Windows program prints.
            std::wstring lines;
            for (wchar_t ch : wide.substr(0, static_cast<std::size_t>(converted))) {
                if (ch == L'\n') lines += L'\r';
                lines += ch;
            }
            DWORD written = 0;
            WriteConsoleW(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
            return;
        }
    }
    // Text mode turns each '\n' into CR LF, as for any Windows program's output.
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

}  // namespace

void write_console_text(std::string_view utf8) {
    write_console(STD_OUTPUT_HANDLE, stdout, utf8);
}

void write_console_error(std::string_view utf8) {
    write_console(STD_ERROR_HANDLE, stderr, utf8);
}

}  // namespace platform
