// Endings on Windows: logoff and shutdown reach the window as WM_QUERYENDSESSION and
// WM_ENDSESSION (through SDL's message hook), a console closing reaches the console handler,
// which Windows calls on a thread of its own and ends the process after it returns.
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

    // Called by SDL on the frame loop's thread for every message of the window, before SDL
    // handles it; the engine is then between two of its operations.
    static void SDLCALL on_message(void* userdata, void* /*hwnd*/, unsigned int message,
                                   Uint64 wparam, Sint64 /*lparam*/) {
        auto* endings = static_cast<SessionEndings*>(userdata);
        if (message == WM_QUERYENDSESSION) {
            // The session may end right after the answer: the row is written now, and should
            // the logoff be called off, the player finds the menu.
            endings->m_game.page_hidden();
        } else if (message == WM_ENDSESSION && wparam != 0) {
            endings->m_game.close();
            g_end_requested = true;
        }
    }
};

SessionEndings::SessionEndings(ChoiceGame& game, SDL_Window* /*window*/, LastWords last_words)
    : m_game(game), m_last_words(std::move(last_words)), m_watch(std::make_unique<Watch>()) {
    g_end_requested = false;
    g_row_written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SDL_SetWindowsMessageHook(&Watch::on_message, this);
    m_watch->console_handler = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

SessionEndings::~SessionEndings() {
    SDL_SetWindowsMessageHook(nullptr, nullptr);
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
