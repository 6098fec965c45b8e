// Starting and stopping SDL around one game window.
#include "family/hosts/game_window.h"

#include <SDL_ttf.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/platform_info.h"
#include "platform/window_fit.h"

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

// Only a real display has an area to fit: the display-less drivers keep the game's size.
bool has_real_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "dummy") != 0 &&
           SDL_strcmp(driver, "offscreen") != 0;
}

// The desktop window's drawing area for the game's picture in the primary display's usable
// area (taskbars and panels left out), around which the window manager puts `frame`; false
// when the display cannot tell its usable area.
bool desktop_placement(int picture_w, int picture_h, platform::FrameBorders frame,
                       core::Rect& placement) {
    SDL_Rect usable{};
    if (!has_real_display() || SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
    placement =
        platform::fit_window(picture_w, picture_h, {usable.x, usable.y, usable.w, usable.h}, frame);
    return true;
}

// Once the window manager has put its frame around the window (its thickness is known only
// then), the window is fitted again so that the frame, too, stays inside the usable area. False
// while the window has no frame yet.
bool fit_with_frame(SDL_Window* window, int picture_w, int picture_h, core::Rect placed) {
    platform::FrameBorders frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
            0 ||
        (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0)) {
        return false;
    }
    core::Rect fitted;
    if (desktop_placement(picture_w, picture_h, frame, fitted) && fitted != placed) {
        if (fitted.w != placed.w || fitted.h != placed.h) {
            SDL_SetWindowSize(window, fitted.w, fitted.h);
        }
        SDL_SetWindowPosition(window, fitted.x, fitted.y);
    }
    return true;
}

// How many frames a new window waits for its frame before it stays as placed (a display with no
// window manager never frames it).
constexpr int FRAME_WAIT_FRAMES = 120;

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
    core::Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     static_cast<int>(SDL_WINDOWPOS_CENTERED), config.screen_width,
                     config.screen_height};
    const bool placed =
        desktop && desktop_placement(config.screen_width, config.screen_height, {}, place);
    m_window = SDL_CreateWindow(config.caption.c_str(), place.x, place.y, place.w, place.h, flags);
    if (m_window == nullptr) throw std::runtime_error(SDL_GetError());
    m_picture_w = config.screen_width;
    m_picture_h = config.screen_height;
    if (placed) {
        m_placed = place;
        m_frame_wait =
            fit_with_frame(m_window, m_picture_w, m_picture_h, place) ? 0 : FRAME_WAIT_FRAMES;
    }
    m_bars = config.colors.background;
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
    if (m_frame_wait > 0) {
        // The frame arrives with the window manager's answer, a few frames after the window.
        --m_frame_wait;
        if (fit_with_frame(m_window, m_picture_w, m_picture_h, m_placed)) m_frame_wait = 0;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) {
        // The last known picture stays; nothing is shown until the window has a surface again.
        if (!m_picture) m_screen = nullptr;
        m_renderer->set_screen(m_screen);
        return;
    }
    if (surface->w == m_picture_w && surface->h == m_picture_h) {
        m_picture.reset();
        m_screen = surface;
    } else {
        if (!m_picture || m_picture->format->format != surface->format->format) {
            m_picture.reset(SDL_CreateRGBSurfaceWithFormat(0, m_picture_w, m_picture_h,
                                                           surface->format->BitsPerPixel,
                                                           surface->format->format));
            if (m_picture) SDL_SetSurfaceBlendMode(m_picture.get(), SDL_BLENDMODE_NONE);
        }
        // Without memory for a picture of its own the game draws on the window as it is.
        m_screen = m_picture ? m_picture.get() : surface;
        m_view = {surface->w, surface->h,
                  platform::fit_picture(m_picture_w, m_picture_h, surface->w, surface->h)};
    }
    m_renderer->set_screen(m_screen);
}

void GameWindow::present() {
    if (m_picture) {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (surface == nullptr) return;
        // Bars first, then the picture scaled smoothly into its place; SDL's plain scaling
        // where the smooth one does not take these surfaces.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, m_bars.r, m_bars.g, m_bars.b));
        SDL_Rect shown{m_view.shown.x, m_view.shown.y, m_view.shown.w, m_view.shown.h};
        if (SDL_SoftStretchLinear(m_picture.get(), nullptr, surface, &shown) != 0) {
            SDL_BlitScaled(m_picture.get(), nullptr, surface, &shown);
        }
    }
    SDL_UpdateWindowSurface(m_window);
}

}  // namespace family
