// The Windows build's platform naming, environment setup and console output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "family/settings/settings_file.h"
#include "karubin/banner.h"
#include "platform/console_output.h"
#include "platform/install_layout.h"
#include "platform/platform_info.h"
#include "platform/utf8_path.h"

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

// The settings file roams with the user: %APPDATA%\Karubin\settings.ini, the folder named as
// Windows programs name theirs.
TEST(WindowsPlatform, SettingsFileLivesInTheRoamingAppDataFolder) {
    PWSTR roaming = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)));
    const fs::path expected = fs::path(roaming) / "Karubin" / "settings.ini";
    CoTaskMemFree(roaming);
    EXPECT_EQ(platform::user_settings_file("karubin"), expected);
}

// Saved into a Korean-named folder that does not exist yet and read back: the path goes through
// UTF-8, never the ANSI code page, and the file is replaced in one step.
TEST(WindowsPlatform, SettingsFileSavesAndReadsBackUnderAKoreanFolder) {
    std::random_device seed;
    const fs::path root = fs::temp_directory_path() / ("karubin-" + std::to_string(seed()));
    const fs::path file = root / platform::path_from_utf8("돌봄 설정") / "settings.ini";
    family::CarerSettings settings;
    settings.stop_button = true;
    settings.feedback = family::FeedbackTiming::UNTIL_NEXT;
    ASSERT_EQ(family::save_settings_file(file, {}, settings).failure, std::nullopt);
    family::CarerSettings changed = settings;
    changed.resume = true;
    ASSERT_EQ(family::save_settings_file(file, settings, changed).failure, std::nullopt);
    const family::SettingsFileReading reading = family::read_settings_file(file);
    EXPECT_EQ(reading.settings, changed);
    EXPECT_TRUE(reading.complaints.empty());
    // The file and the lock its changes take turns by; no new file is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.ini", "settings.ini.lock"}));
    fs::remove_all(root);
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
