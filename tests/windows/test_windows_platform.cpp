// The Windows build's platform naming, environment setup and console output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "karubin/banner.h"
#include "platform/console_output.h"
#include "platform/platform_info.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowsPlatform, NamedWindowsInTheBanner) {
    EXPECT_TRUE(platform::is_windows());
    EXPECT_FALSE(platform::is_linux());
    EXPECT_FALSE(platform::is_macos());
    std::ostringstream out;
    karubin::print_banner(out);
    const std::string rule(60, '=');
    EXPECT_EQ(out.str(), rule + "\n카루빈\n속담을 보고 그 속뜻을 골라 보세요.\n" + rule +
                             "\n현재 플랫폼: Windows\n");
}

// The audio driver is chosen only on Linux; Windows keeps whatever is set, or nothing.
TEST(WindowsPlatform, EnvironmentSetupLeavesTheAudioDriverAlone) {
    _putenv_s("SDL_AUDIODRIVER", "");  // an empty value removes the variable on Windows
    platform::setup_sdl_environment();
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr);
    _putenv_s("SDL_AUDIODRIVER", "dummy");
    platform::setup_sdl_environment();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
}

// Standard output redirected to a file (as to a pipe): the text arrives as UTF-8 bytes, with
// the CR LF line ends of a Windows program, not in the ANSI code page nor as UTF-16.
TEST(WindowsPlatform, ConsoleTextToAFileIsUtf8) {
    std::random_device seed;
    const fs::path file = fs::temp_directory_path() / ("karubin-out-" + std::to_string(seed()));
    std::fflush(stdout);
    const int saved_fd = _dup(_fileno(stdout));
    const HANDLE saved_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    FILE* target = _wfopen(file.c_str(), L"wb");
    ASSERT_NE(target, nullptr);
    _dup2(_fileno(target), _fileno(stdout));
    _setmode(_fileno(stdout), _O_TEXT);  // as a program's standard output starts out
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(target))));

    platform::write_console_text("현재 플랫폼: Windows\n둘째 줄\n");

    std::fflush(stdout);
    _dup2(saved_fd, _fileno(stdout));
    _close(saved_fd);
    SetStdHandle(STD_OUTPUT_HANDLE, saved_handle);
    std::fclose(target);

    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove(file);
    EXPECT_EQ(bytes, "현재 플랫폼: Windows\r\n둘째 줄\r\n");
}

}  // namespace
