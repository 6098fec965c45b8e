// Platform naming by the identifier's beginning, and the audio driver default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform_info.h"

namespace {

TEST(PlatformInfoTest, NamesByTheIdentifiersBeginning) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"linux", "Linux"},   {"linux2", "Linux"},          {"win32", "Windows"},
        {"darwin", "macOS"},  {"emscripten", "emscripten"}, {"freebsd13", "freebsd13"},
        {"cygwin", "cygwin"}, {"mylinux", "mylinux"},       {"notdarwin", "notdarwin"}};
    for (const auto& [identifier, name] : cases) {
        EXPECT_EQ(platform::get_platform(identifier), name) << identifier;
    }
    EXPECT_TRUE(platform::is_linux());
    EXPECT_FALSE(platform::is_windows());
    EXPECT_FALSE(platform::is_macos());
}

TEST(PlatformInfoTest, AudioDriverIsSetOnlyWhenUnset) {
    unsetenv("SDL_AUDIODRIVER");
    platform::setup_sdl_environment();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "pulseaudio");
    setenv("SDL_AUDIODRIVER", "", 1);
    platform::setup_sdl_environment();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
