// Endings on POSIX systems: SIGHUP (the terminal was closed) is asked of the frame loop like
// SIGTERM; a lost X display connection writes the row from Xlib's I/O error handler, which
// must not return, and ends the process.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "family/hosts/session_endings.h"

namespace family {

namespace {

volatile sig_atomic_t g_hang_up = 0;

void on_hang_up(int) {
    g_hang_up = 1;
}

// Xlib's handler type, without Xlib's headers: SDL loads the library itself.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

SessionEndings* g_watching = nullptr;

}  // namespace

struct SessionEndings::Watch {
    struct sigaction previous_hang_up {};
    bool hang_up_taken = false;
    void* x11 = nullptr;
    SetIoErrorHandler set_io_error_handler = nullptr;
    IoErrorHandler previous_io_error_handler = nullptr;

    // Xlib calls this when the connection to the X server breaks; Xlib would end the process
    // with exit(1) if it returned, before any row is written.
    static int on_display_lost(void*) {
        if (g_watching != nullptr) display_lost(*g_watching);
        _exit(1);
    }

    [[noreturn]] static void display_lost(SessionEndings& endings) {
        // The engine is between two of its operations: Xlib is only reached from SDL's calls.
        endings.m_game.close();
        DesktopEntryOutcome outcome;
        outcome.ending = DesktopEntryOutcome::Ending::DISPLAY_LOST;
        outcome.reason = "X display connection lost";
        outcome.record_failure = endings.m_game.record_failure();
        const int code = endings.m_last_words ? endings.m_last_words(outcome) : 1;
        std::fflush(nullptr);
        // Not exit(): nothing may reach for the display again on the way out.
        _exit(code);
    }
};

SessionEndings::SessionEndings(ChoiceGame& game, SDL_Window* /*window*/, LastWords last_words)
    : m_game(game), m_last_words(std::move(last_words)), m_watch(std::make_unique<Watch>()) {
    g_hang_up = 0;
    // A program started with the hang-up ignored (nohup) keeps it ignored.
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        struct sigaction action {};
        action.sa_handler = on_hang_up;
        sigemptyset(&action.sa_mask);
        m_watch->hang_up_taken = sigaction(SIGHUP, &action, &m_watch->previous_hang_up) == 0;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        // SDL has libX11 loaded already; this only finds it.
        m_watch->x11 = SDL_LoadObject("libX11.so.6");
        if (m_watch->x11 != nullptr) {
            m_watch->set_io_error_handler = reinterpret_cast<SetIoErrorHandler>(
                SDL_LoadFunction(m_watch->x11, "XSetIOErrorHandler"));
        }
        if (m_watch->set_io_error_handler != nullptr) {
            g_watching = this;
            m_watch->previous_io_error_handler =
                m_watch->set_io_error_handler(&Watch::on_display_lost);
        }
    }
}

SessionEndings::~SessionEndings() {
    if (m_watch->set_io_error_handler != nullptr) {
        m_watch->set_io_error_handler(m_watch->previous_io_error_handler);
    }
    if (g_watching == this) g_watching = nullptr;
    if (m_watch->x11 != nullptr) SDL_UnloadObject(m_watch->x11);
    if (m_watch->hang_up_taken) sigaction(SIGHUP, &m_watch->previous_hang_up, nullptr);
}

bool SessionEndings::end_requested() const {
    return g_hang_up != 0;
}

void SessionEndings::ended() {}

}  // namespace family
