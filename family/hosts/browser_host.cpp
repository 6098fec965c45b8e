// Browser frame loop glue: emscripten_set_main_loop with the game, its window, overlay and page
// on the heap, the pagehide hook that ends an open game as "stopped", the visibility hook that
// stops the answer clock while the page is out of sight, the page's records (PageRecords) the
// game reads and stores its rows in, the carer's settings the page keeps, and the page's voice
// set on the game.
#include "family/hosts/browser_host.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "family/hosts/frame_clock.h"
#include "family/hosts/game_window.h"
#include "family/hosts/page_records.h"
#include "family/hosts/sdl_input.h"
#include "family/overlay/page_players.h"
#include "family/overlay/page_texts.h"
#include "family/overlay/web_dom_overlay.h"
#include "family/players/players_file.h"
#include "platform/web/record_store.h"
#include "platform/web/web_host_page.h"
#include "platform/web/web_speech_voice.h"

// In browser_host.js: the page's hiding and showing handed to game_page_hidden,
// game_screen_hidden and game_screen_shown below.
extern "C" void browser_host_watch_page();

namespace family {

namespace {

struct BrowserSession {
    platform::WebHostPage page;
    // Before the game, which keeps a pointer to it: the voice outlives it.
    platform::WebSpeechVoice voice;
    FrameClock clock;
    std::unique_ptr<ChoiceGame> game;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WebDomOverlay> overlay;
    // The page's records, which the game reads and hands its rows to.
    std::shared_ptr<PageRecords> records = std::make_shared<PageRecords>();
    // The level reached was taken from the page's record (or the record had no answer).
    bool last_answer_recalled = false;
    // Whose records the page shows ("" nobody's: the records as they always were), and how many
    // answers the game had logged when that player began to play.
    std::string player_id;
    int answers_before_player = 0;
    // While the game asks who is playing: every player's answer record has been read, so that
    // the one chosen goes on at their level.
    bool levels_read = false;
    // Rows storage refused are tried again when a session ends.
    int stored_sessions = 0;
    // The frames the game has run (the animation frames passed over are not counted): the
    // measure its messages' lengths are given in, read by the browser tests.
    long long frames_run = 0;
};

// The session's row went to the page as it was written; answer rows that storage refused before
// are tried again then too.
void retry_answers_if_session_ended(BrowserSession& session) {
    if (session.game->finished_sessions() == session.stored_sessions) return;
    session.stored_sessions = session.game->finished_sessions();
    platform::add_page_rows(platform::PageLog::ANSWERS, session.player_id, {});
}

// With `resume` on, the level reached comes from the page's record once it has been read: its
// last row of this game, unless the player answered since the page opened.
void recall_last_answer(BrowserSession& session) {
    ChoiceGame& game = *session.game;
    if (session.last_answer_recalled || !game.settings().resume) return;
    const std::optional<std::string> rows = platform::page_answer_last_rows(session.player_id);
    if (!rows) return;
    session.last_answer_recalled = true;
    if (game.logged_answers() > session.answers_before_player) return;
    if (auto place = last_place_in_rows(*rows, game.config().session_name)) {
        game.recall_last_answer(*place);
    }
}

// The page shows and downloads the records of whoever plays now; the rows go to each player's
// record as they are written.
void follow_player(BrowserSession& session) {
    const ChoiceGame& game = *session.game;
    const std::string id = game.player() ? game.player()->id : std::string();
    if (id == session.player_id) return;
    session.player_id = id;
    platform::show_page_log(platform::PageLog::SESSIONS, id);
    platform::show_page_log(platform::PageLog::ANSWERS, id);
    session.levels_read = false;
    // The level reached is the new player's, read from their record.
    session.last_answer_recalled = false;
    session.answers_before_player = game.logged_answers();
}

// The engine reads the level a chosen player reached from their record as they are chosen; the
// page keeps that record in IndexedDB, which answers only later. So while the game asks who is
// playing, a choice to go on waits until every player's record has been read.
void read_levels_reached(BrowserSession& session) {
    ChoiceGame& game = *session.game;
    // Read afresh each time the question shows: another tab may have played since. Whether the
    // level counts is the chosen player's settings' to say, so it is read whatever the device's
    // say.
    if (game.state() != GameState::CHOOSE_PLAYER) {
        session.levels_read = false;
        return;
    }
    if (session.levels_read) return;
    // A player chosen to go on before every level is read waits for it (set_levels_pending).
    game.set_levels_pending(true);
    for (const Player& player : game.players()) {
        // Not read yet: asked again next frame.
        if (!platform::page_answer_last_rows(player.id)) return;
    }
    session.levels_read = true;
    // Carries out a choice kept meanwhile.
    game.set_levels_pending(false);
}

// The players list the page keeps (the players file's text) to the game. A list the page could
// not wholly read was kept aside by the page before the game started; the rows understood count.
// What a player's own settings hold that is not understood goes to the console when they are
// read.
void offer_page_players(ChoiceGame& game, std::string_view text) {
    const std::vector<Player> players = parse_players_file(text).players;
    game.set_players(players, [](const std::string& line) { std::cerr << line << '\n'; });
}

// The settings file's text to the game; what the reader did not understand goes to the console
// (stderr), one line each, and keeps its default.
void apply_settings_text(ChoiceGame& game, std::string_view text) {
    SettingsReading reading = parse_carer_settings(text);
    for (const std::string& warning : reading.warnings) std::cerr << warning << '\n';
    game.apply_settings(reading.settings);
}

// The one session of this page; the exported pagehide hook reaches it here.
BrowserSession* g_session = nullptr;

void clean_up(BrowserSession& session) {
    if (session.game) session.game->close();
    session.overlay.reset();
    session.window.reset();
    session.game.reset();
    SDL_Quit();
}

void run_frame(void* arg) {
    auto& session = *static_cast<BrowserSession*>(arg);
    // The browser calls back once per animation frame. The page has no sleep, so the clock
    // cannot wait here (SDL_Delay would spin); on a display faster than 60 Hz the early
    // callbacks are passed over instead, and the game keeps 60 frames a second.
    if (!session.clock.frame_due(60)) return;
    ++session.frames_run;
    try {
        GameWindow& window = *session.window;
        const SdlEventResult events = handle_sdl_events(*session.game, window, &session.page);
        recall_last_answer(session);
        session.overlay->update();
        follow_player(session);
        read_levels_reached(session);
        window.refresh_screen_surface();
        session.overlay->draw();
        window.present();
        retry_answers_if_session_ended(session);
        if (events.quit) {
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

[[noreturn]] void run_browser_host(
    const std::function<std::unique_ptr<ChoiceGame>(std::shared_ptr<PlayerRecords>)>& make_game,
    const std::string& log_storage_key) {
    // SDL listens for keys on the canvas only, so the page's own buttons keep theirs.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    auto* session = new BrowserSession();
    try {
        session->game = make_game(session->records);
        session->records->open(log_storage_key, session->game->config().session_name);
        session->game->set_voice(&session->voice);
        session->window = std::make_unique<GameWindow>(*session->game, false);
        session->overlay =
            apply_web_dom_overlay(*session->game, session->window->renderer(), &session->page);
        // Before the first frame, so the menu shows with the settings the page keeps.
        apply_settings_text(*session->game, platform::stored_settings_text());
        offer_page_players(*session->game, platform::stored_players_text().value_or(""));
        follow_player(*session);
    } catch (...) {
        clean_up(*session);
        throw;
    }
    g_session = session;
    browser_host_watch_page();
    // Never returns; the browser calls run_frame once per animation frame.
    emscripten_set_main_loop_arg(run_frame, session, 0, 1);
    __builtin_unreachable();
}

}  // namespace family

// The page is being hidden or left: a game still open ends as "stopped" and the log is stored,
// because nothing may run after this. A page brought back from the back/forward cache shows
// the menu, since its game has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void game_page_hidden() {
    family::BrowserSession* session = family::g_session;
    if (session == nullptr || !session->game) return;
    // The row goes to the page's record as it is written.
    session->game->page_hidden();
}

// The page went out of sight (another tab, a minimised browser) or came back.
extern "C" EMSCRIPTEN_KEEPALIVE void game_screen_hidden() {
    family::BrowserSession* session = family::g_session;
    if (session != nullptr && session->game) session->game->screen_hidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE void game_screen_shown() {
    family::BrowserSession* session = family::g_session;
    if (session != nullptr && session->game) session->game->screen_shown();
}

// How many frames the game has run since the page opened, the one it is running included: the
// browser tests measure in the game's own frames what the page's animation frames, some of them
// passed over, cannot.
extern "C" EMSCRIPTEN_KEEPALIVE double game_frames_run() {
    const family::BrowserSession* session = family::g_session;
    return session != nullptr ? static_cast<double>(session->frames_run) : 0.0;
}

// The page's side of the carer's settings and dialogs. Texts are returned in a buffer kept until
// the next call.
namespace {
std::string g_page_reply;
}

// The dialogs' headings and the guide's text (family::page_texts_json).
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_page_texts() {
    family::BrowserSession* session = family::g_session;
    g_page_reply = session != nullptr && session->game
                       ? family::page_texts_json(session->game->texts())
                       : std::string("{}");
    return g_page_reply.c_str();
}

// The settings as a settings screen lists them, with the device's choices the game has now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_settings_rows() {
    family::BrowserSession* session = family::g_session;
    // The device's: a player's own settings are listed from their own text.
    g_page_reply = family::settings_rows_json(session != nullptr && session->game
                                                  ? session->game->device_settings()
                                                  : family::CarerSettings{});
    return g_page_reply.c_str();
}

// The settings file's text for the page's chosen `key = word` lines: what the page stores.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_settings_file_text(const char* chosen) {
    g_page_reply = family::page_settings_file_text(chosen != nullptr ? chosen : "");
    return g_page_reply.c_str();
}

// A settings file's text (saved in this page or, through the storage event, in another) to the
// game, read as the desktop reads its file.
extern "C" EMSCRIPTEN_KEEPALIVE void game_apply_settings(const char* text) {
    family::BrowserSession* session = family::g_session;
    if (session == nullptr || !session->game) return;
    family::apply_settings_text(*session->game, text != nullptr ? text : "");
}

// The settings the game plays with now, as the settings file's text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_settings_text() {
    family::BrowserSession* session = family::g_session;
    g_page_reply = family::format_carer_settings(
        session != nullptr && session->game ? session->game->settings() : family::CarerSettings{});
    return g_page_reply.c_str();
}

// The page's players list, read and written by the players file's own reader and writer
// (family/overlay/page_players.h), so the page keeps the very text the desktop keeps. Each works
// before the game has started too.

// What the players file's `text` holds, as JSON for the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_players_read(const char* text) {
    g_page_reply = family::page_players_json(text != nullptr ? text : "");
    return g_page_reply.c_str();
}

// The players file's text for the page's edited list (`id TAB name TAB status` lines).
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_players_file_text(const char* lines) {
    g_page_reply = family::page_players_file_text(lines != nullptr ? lines : "");
    return g_page_reply.c_str();
}

// A typed name made fit to keep; empty when nothing is left of it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_player_name(const char* typed) {
    g_page_reply = family::clean_player_name(typed != nullptr ? typed : "");
    return g_page_reply.c_str();
}

// A typed name checked for the players file's `text` and the player `id` ("" a new one), as JSON:
// the name kept, whether it was cut, whether another player's name looks the same.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_player_name_check(const char* text,
                                                                   const char* typed,
                                                                   const char* id) {
    g_page_reply = family::page_player_name_json(
        text != nullptr ? text : "", typed != nullptr ? typed : "", id != nullptr ? id : "");
    return g_page_reply.c_str();
}

// A new id for the players file's `text`, past the ids in it and in `taken`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_players_next_id(const char* text,
                                                                 const char* taken) {
    g_page_reply =
        family::page_next_player_id(text != nullptr ? text : "", taken != nullptr ? taken : "");
    return g_page_reply.c_str();
}

// The settings as a settings screen lists them, with the choices a settings file's `text` makes:
// a player's own settings, or the device's they play with.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_settings_rows_for(const char* text) {
    g_page_reply = family::settings_rows_json(
        family::parse_carer_settings(text != nullptr ? text : "").settings);
    return g_page_reply.c_str();
}

// The players list changed (saved in this page or, through the storage event, in another): the
// game offers the new list from its menu on. A game in play goes on as it is.
extern "C" EMSCRIPTEN_KEEPALIVE void game_apply_players(const char* text) {
    family::BrowserSession* session = family::g_session;
    if (session == nullptr || !session->game) return;
    family::offer_page_players(*session->game, text != nullptr ? text : "");
    family::follow_player(*session);
}

// A player's own settings saved or given up (`text` null) in this page or another: the game
// reads them again when that player plays now or is about to.
extern "C" EMSCRIPTEN_KEEPALIVE void game_player_settings(const char* player_id, const char* text) {
    family::BrowserSession* session = family::g_session;
    if (session == nullptr || !session->game || player_id == nullptr) return;
    session->records->settings_given(
        player_id, text != nullptr ? std::optional<std::string>(text) : std::nullopt);
    session->game->player_settings_changed(player_id);
    family::follow_player(*session);
}
