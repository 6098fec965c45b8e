// Which platform the program was built for, and whether this is the browser build.
#pragma once

#include <string>
#include <string_view>

namespace platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// The lower-case name of the system the program was built for ("linux", "win32", "darwin",
// "emscripten").
std::string_view platform_identifier();

// Tests on an identifier's beginning; the no-argument forms test this build's identifier.
bool is_windows(std::string_view identifier = platform_identifier());
bool is_macos(std::string_view identifier = platform_identifier());
bool is_linux(std::string_view identifier = platform_identifier());
// "Windows", "macOS", "Linux", or the identifier unchanged.
std::string get_platform(std::string_view identifier = platform_identifier());

// Declares the process DPI-aware on Windows; on Linux outside the browser sets
// SDL_AUDIODRIVER to "pulseaudio" when it is unset.
void setup_sdl_environment();

}  // namespace platform
