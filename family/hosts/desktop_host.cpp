// The desktop frame loop and the entry's clean-up.
#include "family/hosts/desktop_host.h"

#include <cstdint>
#include <cstring>
#include <exception>

#include "family/drawing/text_cache.h"
#include "family/hosts/sdl_input.h"
#include "family/players/players_store.h"
#include "family/screens/frame_painter.h"
#include "platform/console_output.h"
#include "platform/speech/desktop_voice.h"

namespace family {

namespace {

// The whole of `from` onto `to`, which has the same size and format: one block copy when both
// lie in memory the same way, as the window surface and its layer do, else SDL's blit.
void copy_surface(SDL_Surface& from, SDL_Surface& to) {
    if (from.pitch == to.pitch && !SDL_MUSTLOCK(&from) && !SDL_MUSTLOCK(&to)) {
        std::memcpy(to.pixels, from.pixels, static_cast<std::size_t>(from.pitch) * from.h);
        return;
    }
    SDL_BlitSurface(&from, nullptr, &to, nullptr);
}

}  // namespace

DesktopHost::DesktopHost(ChoiceGame& game)
    : m_game(game), m_window(game, true), m_settings(game, &m_window) {}

FrameDescription DesktopHost::describe() const {
    FrameDescription frame = describe_frame(m_game);
    m_settings.describe(frame);
    return frame;
}

void DesktopHost::run(const std::function<bool()>& stop) {
    bool running = true;
    while (running) {
        running = run_frame() && !(stop && stop());
        if (m_game.config().pace_frames) m_clock.tick(m_game.config().fps);
    }
}

bool DesktopHost::run_frame() {
    const SdlEventResult events = handle_sdl_events(m_game, m_window, nullptr, &m_settings);
    if (events.needs_present) m_needs_present = true;
    m_game.frame_passed();
    draw();
    return !events.quit;
}

void DesktopHost::paint() {
    m_window.refresh_screen_surface();
    paint_frame(describe(), m_game.config(), m_window.renderer());
    m_window.renderer().take_moving_areas();
    // The window surface no longer shows what the host last drew on it.
    m_shown.reset();
}

void DesktopHost::repaint_whole() {
    m_shown.reset();
    draw();
}

void DesktopHost::draw() {
    m_window.refresh_screen_surface();
    SDL_Surface* screen = m_window.screen();
    if (screen == nullptr) return;
    // An unchanged picture is neither painted nor presented again: presenting a large window
    // costs far more than the frame itself while a player thinks. A new window surface (after
    // a resize) is a change too.
    FrameDescription frame = describe();
    const bool same_surface = m_shown && screen == m_shown_surface;
    const bool still_changed = !same_surface || frame.screen != m_shown->screen;
    const bool moving_changed = !same_surface || frame.moving != m_shown->moving;
    if (!still_changed && !moving_changed) {
        // The window surface still holds this picture; an exposed window only shows it again.
        if (m_needs_present) {
            present({});
            ++m_presented_frames;
            m_needs_present = false;
        }
        return;
    }

    if (!refresh_still_layer(frame)) {
        // No memory for a layer: the whole picture straight on the window.
        paint_frame(frame, m_game.config(), m_window.renderer());
        m_window.renderer().take_moving_areas();
        m_moving_areas.clear();
        present({});
    } else if (still_changed || m_needs_present) {
        // The still layer, then the moving parts, and the whole window presented.
        copy_surface(*m_still_layer, *screen);
        m_moving_areas.clear();
        repaint_moving_parts(frame);
        present({});
    } else {
        // Only the focus ring or the feedback message changed: just their areas, old and new.
        present(repaint_moving_parts(frame));
    }
    ++m_presented_frames;
    m_needs_present = false;
    m_shown = std::move(frame);
    m_shown_surface = screen;
}

bool DesktopHost::refresh_still_layer(const FrameDescription& frame) {
    SDL_Surface* screen = m_window.screen();
    if (!m_still_layer || m_still_layer->w != screen->w || m_still_layer->h != screen->h ||
        m_still_layer->format->format != screen->format->format) {
        m_still_layer.reset(SDL_CreateRGBSurfaceWithFormat(
            0, screen->w, screen->h, screen->format->BitsPerPixel, screen->format->format));
        m_layer_screen.reset();
        if (!m_still_layer) return false;
        SDL_SetSurfaceBlendMode(m_still_layer.get(), SDL_BLENDMODE_NONE);
    }
    if (m_layer_screen == frame.screen) return true;
    UIRenderer& renderer = m_window.renderer();
    renderer.set_screen(m_still_layer.get());
    paint_still_layer(frame, m_game.config(), renderer);
    renderer.set_screen(screen);
    m_layer_screen = frame.screen;
    return true;
}

std::vector<core::Rect> DesktopHost::repaint_moving_parts(const FrameDescription& frame) {
    SDL_Surface* screen = m_window.screen();
    std::vector<core::Rect> areas = std::move(m_moving_areas);
    for (const core::Rect& area : areas) {
        SDL_Rect part{area.x, area.y, area.w, area.h};
        SDL_Rect at = part;
        SDL_BlitSurface(m_still_layer.get(), &part, screen, &at);
    }
    UIRenderer& renderer = m_window.renderer();
    renderer.take_moving_areas();
    paint_moving_parts(frame, renderer);
    m_moving_areas = renderer.take_moving_areas();
    areas.insert(areas.end(), m_moving_areas.begin(), m_moving_areas.end());
    return areas;
}

void DesktopHost::present(const std::vector<core::Rect>& areas) {
    SDL_Surface* screen = m_window.screen();
    // A scaled picture is shown whole.
    if (areas.empty() || m_window.view() != nullptr) {
        m_window.present();
        m_presented_pixels = static_cast<long long>(screen->w) * screen->h;
        return;
    }
    // Clipped to the window, as SDL asks; overlapping areas are presented twice, which costs
    // little and keeps the list as drawn.
    std::vector<SDL_Rect> rects;
    m_presented_pixels = 0;
    const SDL_Rect bounds{0, 0, screen->w, screen->h};
    for (const core::Rect& area : areas) {
        const SDL_Rect wanted{area.x, area.y, area.w, area.h};
        SDL_Rect clipped;
        if (SDL_IntersectRect(&wanted, &bounds, &clipped) == SDL_TRUE) {
            rects.push_back(clipped);
            m_presented_pixels += static_cast<long long>(clipped.w) * clipped.h;
        }
    }
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(m_window.window(), rects.data(),
                                     static_cast<int>(rects.size()));
    }
}

namespace {

// Each line names the game, as the entries' own lines on standard error do.
std::function<void(const std::string&)> players_warning(const ChoiceGame& game) {
    return [prefix = game.config().caption + ": "](const std::string& line) {
        platform::write_console_error(prefix + line + "\n");
    };
}

}  // namespace

PlayersLoad offer_players(ChoiceGame& game) {
    const auto warn = players_warning(game);
    PlayersLoad load = load_players(game.log_folder());
    for (const std::string& line : load.warnings) warn(line);
    game.set_players(load.players, warn);
    return load;
}

DesktopEntryOutcome run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game,
                                      const LastWords& last_words) {
    DesktopEntryOutcome outcome;
    // Made before the game, so that it outlives it; it reaches the speech service only once
    // the game reads aloud or the carer's settings ask about it.
    std::unique_ptr<SpeechVoice> voice;
    std::unique_ptr<ChoiceGame> game;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<SessionEndings> endings;
    auto failed = [&outcome](DesktopEntryOutcome::Ending ending, std::exception_ptr error) {
        outcome.ending = ending;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& known) {
            outcome.reason = known.what();
        } catch (...) {
            outcome.reason = "unknown error";
        }
    };
    try {
        game = make_game();
        voice = platform::make_desktop_voice();
        game->set_voice(voice.get());
        PlayersLoad players = offer_players(*game);
        try {
            host = std::make_unique<DesktopHost>(*game);
        } catch (...) {
            failed(DesktopEntryOutcome::Ending::NO_WINDOW, std::current_exception());
        }
        if (host) {
            // The settings screen edits the list read above (removed players too, so that they
            // stay in the file); what the carer saves there is who the game offers from then on.
            host->settings().set_players(std::move(players.players), std::move(players.warnings));
            host->settings().on_players_changed(
                [&played = *game, warn = players_warning(*game)](const std::vector<Player>& list) {
                    played.set_players(list, warn);
                });
            endings = std::make_unique<SessionEndings>(*game, host->window(), last_words);
            host->run([&endings] { return endings->end_requested(); });
        }
    } catch (...) {
        failed(DesktopEntryOutcome::Ending::FAILED, std::current_exception());
    }
    // The clean-up keeps the player's record whatever happened above; the voice falls silent.
    if (game) game->close();
    if (game) game->set_voice(nullptr);
    // The row is written: whoever asked for the ending may let the process go.
    if (endings) endings->ended();
    endings.reset();
    host.reset();
    // The settings may have started SDL to read the display before any window existed.
    SDL_Quit();
    if (game) outcome.record_failure = game->record_failure();
    return outcome;
}

}  // namespace family
