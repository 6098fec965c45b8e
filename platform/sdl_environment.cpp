// The process environment SDL is started in.
#include <SDL.h>

#include "platform/platform_info.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

void setup_sdl_environment() {
#ifdef _WIN32
    // Declares the process DPI-aware so that Windows does not scale the window blurrily.
    using SetDpiAware = BOOL(WINAPI*)();
    if (HMODULE user32 = LoadLibraryA("user32.dll")) {
        if (auto set_aware = reinterpret_cast<SetDpiAware>(
                reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")))) {
            set_aware();
        }
    }
#endif
    if (is_linux() && !IS_WEB_PLATFORM) {
        // An existing value, even an empty one, is kept. SDL's own call: not every C library
        // has setenv.
        SDL_setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
}

}  // namespace platform
