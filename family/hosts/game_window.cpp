// Starting and stopping SDL around one game window.
#include "family/hosts/game_window.h"

#include <SDL_ttf.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform_info.h"

namespace family {

namespace {

// SDL_Quit when construction fails half-way, so that no constructor leaves SDL running.
struct SdlStarted {
    bool owned = true;
    ~SdlStarted() {
        if (owned) SDL_Quit();
    }
};

// The reason a desktop window cannot be shown on the driver SDL chose, or nothing when it can.
std::optional<std::string> missing_display() {
    const char* chosen = SDL_GetCurrentVideoDriver();
    const std::string driver = chosen != nullptr ? chosen : "";
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && driver == requested) return std::nullopt;
    // SDL's own words on why its first choice of driver failed.
    std::string reason = "no display";
    if (const char* first = SDL_GetVideoDriver(0); first != nullptr && driver != first) {
        SDL_VideoQuit();
        if (SDL_VideoInit(first) != 0) reason += std::string(": ") + SDL_GetError();
    }
    return reason;
}

}  // namespace

GameWindow::GameWindow(const ChoiceGame& game, bool desktop) {
    const EngineConfig& config = game.config();
    platform::setup_sdl_environment();
    // One tap must arrive once: as a finger event, not also as a synthetic left click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlStarted started;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    if (desktop) {
        if (const std::optional<std::string> reason = missing_display()) {
            throw std::runtime_error(*reason);
        }
        if (const char* driver = SDL_GetCurrentVideoDriver(); SDL_strcmp(driver, "x11") == 0) {
            // X's own image transfer, as SDL uses on Windows: it sends just the rectangles a
            // frame changed. SDL's default on X puts the surface in an OpenGL texture and
            // presents the whole window for every change, and starting OpenGL (often a
            // software renderer) costs tens of megabytes. The environment variable
            // SDL_FRAMEBUFFER_ACCELERATION still decides when it is set.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }

    const Uint32 flags = desktop ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u;
    m_window =
        SDL_CreateWindow(config.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.screen_width, config.screen_height, flags);
    if (m_window == nullptr) throw std::runtime_error(SDL_GetError());
    m_screen = SDL_GetWindowSurface(m_window);
    if (m_screen == nullptr) {
        const std::runtime_error error(SDL_GetError());
        SDL_DestroyWindow(m_window);
        throw error;
    }
    SDL_SetWindowTitle(m_window, config.caption.c_str());
    try {
        m_renderer = std::make_unique<UIRenderer>(m_screen, game.texts(), config);
    } catch (...) {
        SDL_DestroyWindow(m_window);
        throw;
    }
    started.owned = false;
}

GameWindow::~GameWindow() {
    // Fonts must close while SDL_ttf is still up.
    m_renderer.reset();
    SDL_DestroyWindow(m_window);
    if (TTF_WasInit() > 0) TTF_Quit();
    SDL_Quit();
}

void GameWindow::refresh_screen_surface() {
    if (SDL_Surface* current = SDL_GetWindowSurface(m_window)) m_screen = current;
    m_renderer->set_screen(m_screen);
}

void GameWindow::present() {
    SDL_UpdateWindowSurface(m_window);
}

}  // namespace family
