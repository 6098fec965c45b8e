// Browser frame loop glue: emscripten_set_main_loop with the game, its overlay and the page on
// the heap, the pagehide hook that ends an open game as "stopped", and session log storage.
#include "platform/web/browser_frame_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <optional>

#include "family/overlay/web_dom_overlay.h"
#include "platform/web/session_log_storage.h"
#include "platform/web/web_host_page.h"

namespace platform {

namespace {

struct BrowserSession {
    WebHostPage page;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::WebDomOverlay> overlay;
    std::unique_ptr<SessionLogStorage> log_storage;
    // The logging session as last seen. A row is appended only when a session ends, and a
    // session that ends (and perhaps another that starts) within a frame changes one of these,
    // so unchanged frames skip looking at the file.
    bool session_active = false;
    std::optional<family::SessionLogger::Clock::time_point> session_started_at;
};

void store_log_if_session_changed(BrowserSession& session) {
    const family::ChoiceGame& game = *session.game;
    if (game.session_active == session.session_active &&
        game.session_logger.started_at == session.session_started_at) {
        return;
    }
    session.session_active = game.session_active;
    session.session_started_at = game.session_logger.started_at;
    session.log_storage->store_if_changed();
}

// The one session of this page; the exported pagehide hook reaches it here.
BrowserSession* g_session = nullptr;

void clean_up(BrowserSession& session) {
    if (session.game) {
        try {
            session.game->_finish_session("stopped");
        } catch (...) {
        }
    }
    if (session.log_storage) session.log_storage->store_if_changed();
    session.overlay.reset();
    session.game.reset();
    SDL_Quit();
}

void run_frame(void* arg) {
    auto& session = *static_cast<BrowserSession*>(arg);
    // The browser calls back once per animation frame. The page has no sleep, so the clock
    // cannot wait here (SDL_Delay would spin); on a display faster than 60 Hz the early
    // callbacks are passed over instead, and the game keeps 60 frames a second.
    if (!session.game->clock.frame_due(60)) return;
    try {
        const bool running = session.game->handle_events();
        session.overlay->update();
        session.overlay->draw();
        store_log_if_session_changed(session);
        if (!running) {
            emscripten_cancel_main_loop();
            clean_up(session);
        }
    } catch (...) {
        emscripten_cancel_main_loop();
        clean_up(session);
        throw;
    }
}

}  // namespace

[[noreturn]] void run_browser_frame_loop(
    const std::function<std::unique_ptr<family::ChoiceGame>()>& make_game,
    const std::string& bundle) {
    // SDL listens for keys on the canvas only, so the page's own buttons keep theirs.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    auto* session = new BrowserSession();
    try {
        session->game = make_game();
        session->log_storage =
            std::make_unique<SessionLogStorage>(session->game->session_logger.log_file_path());
        session->log_storage->restore();
        session->overlay = family::apply_web_dom_overlay(*session->game, bundle, &session->page);
        session->game->set_host_page(&session->page);
    } catch (...) {
        clean_up(*session);
        throw;
    }
    g_session = session;
    // clang-format off
    EM_ASM({
        window.addEventListener('pagehide', function() {
            try {
                _karubin_page_hidden();
            } catch (e) {
            }
        });
    });
    // clang-format on
    // Never returns; the browser calls run_frame once per animation frame.
    emscripten_set_main_loop_arg(run_frame, session, 0, 1);
    __builtin_unreachable();
}

}  // namespace platform

// The page is being hidden or left: a game still open ends as "stopped" and the log is stored,
// because nothing may run after this. A page brought back from the back/forward cache shows
// the menu, since its game has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void karubin_page_hidden() {
    platform::BrowserSession* session = platform::g_session;
    if (session == nullptr || !session->game) return;
    family::ChoiceGame& game = *session->game;
    try {
        if (game.session_active) {
            game._finish_session("stopped");
            if (game.state != family::GameState::GAME_COMPLETE)
                game.state = family::GameState::MENU;
        }
    } catch (...) {
    }
    session->log_storage->store_if_changed();
}
