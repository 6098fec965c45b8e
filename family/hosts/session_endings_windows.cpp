// Endings on Windows: logoff and shutdown reach the window as WM_QUERYENDSESSION and
// WM_ENDSESSION, a console closing reaches the console handler, which Windows calls on a
// thread of its own and ends the process after it returns.
#include <SDL_syswm.h>
#include <windows.h>

#include <atomic>

#include "family/hosts/session_endings.h"

namespace family {

namespace {

std::atomic<bool> g_end_requested{false};
// Set by the frame loop once the row is written; the console handler waits for it.
HANDLE g_row_written = nullptr;

// Windows gives a closing console five seconds before it ends the process.
constexpr DWORD CONSOLE_WAIT_MS = 4000;

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // Only the frame loop's thread touches the game: it is asked to end and waited for.
            g_end_requested = true;
            if (g_row_written != nullptr) WaitForSingleObject(g_row_written, CONSOLE_WAIT_MS);
            return TRUE;
        default:
            // Ctrl+C and Ctrl+Break go on to SDL's own handling, which closes the window.
            return FALSE;
    }
}

}  // namespace

struct SessionEndings::Watch {
    bool console_handler = false;
    HWND window = nullptr;
    WNDPROC sdl_procedure = nullptr;

    // The window's procedure, put in front of SDL's: Windows sends the session's end straight
    // to it (SDL's message hook sees only posted messages) and may end the process as soon as
    // it returns, so the row is written here, on the frame loop's thread, between two of the
    // engine's operations.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* endings = static_cast<SessionEndings*>(GetPropW(window, PROPERTY));
        if (endings != nullptr) {
            if (message == WM_QUERYENDSESSION) {
                // Should the logoff be called off, the player finds the menu.
                endings->m_game.page_hidden();
            } else if (message == WM_ENDSESSION && wparam != 0) {
                endings->m_game.close();
                g_end_requested = true;
            }
            return CallWindowProcW(endings->m_watch->sdl_procedure, window, message, wparam,
                                   lparam);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    static constexpr const wchar_t* PROPERTY = L"KarubinSessionEndings";
};

SessionEndings::SessionEndings(ChoiceGame& game, SDL_Window* window, LastWords last_words)
    : m_game(game), m_last_words(std::move(last_words)), m_watch(std::make_unique<Watch>()) {
    g_end_requested = false;
    g_row_written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_WINDOWS) {
        HWND handle = info.info.win.window;
        if (SetPropW(handle, Watch::PROPERTY, this)) {
            m_watch->sdl_procedure =
                reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
            SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watch::procedure));
            m_watch->window = handle;
        }
    }
    m_watch->console_handler = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

SessionEndings::~SessionEndings() {
    if (m_watch->window != nullptr) {
        SetWindowLongPtrW(m_watch->window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(m_watch->sdl_procedure));
        RemovePropW(m_watch->window, Watch::PROPERTY);
    }
    // A console handler still waiting is let go before its event goes away.
    ended();
    if (m_watch->console_handler) SetConsoleCtrlHandler(on_console_event, FALSE);
    if (g_row_written != nullptr) {
        CloseHandle(g_row_written);
        g_row_written = nullptr;
    }
}

bool SessionEndings::end_requested() const {
    return g_end_requested;
}

void SessionEndings::ended() {
    if (g_row_written != nullptr) SetEvent(g_row_written);
}

}  // namespace family
