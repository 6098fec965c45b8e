// The desktop frame loop and the entry's clean-up.
#include "family/hosts/desktop_host.h"

#include <cstdint>

#include "family/hosts/sdl_input.h"
#include "family/ui/game_screen.h"

namespace family {

DesktopHost::DesktopHost(ChoiceGame& game) : m_game(game), m_window(game, true) {}

void DesktopHost::run() {
    bool running = true;
    while (running) {
        running = run_frame();
        if (m_game.config().pace_frames) m_clock.tick(m_game.config().fps);
    }
}

bool DesktopHost::run_frame() {
    const SdlEventResult events =
        handle_sdl_events(m_game, m_window.window(), m_window.screen(), nullptr);
    if (events.needs_present) m_needs_present = true;
    m_game.frame_passed();
    draw();
    return !events.quit;
}

void DesktopHost::paint() {
    m_window.refresh_screen_surface();
    paint_game_screen(m_game, m_window.renderer());
}

void DesktopHost::draw() {
    m_window.refresh_screen_surface();
    if (m_window.screen() == nullptr) return;
    // An unchanged picture is neither painted nor presented again: presenting a large window
    // costs far more than the frame itself while a player thinks. A new window surface (after
    // a resize) is a change too.
    std::string signature = game_screen_signature(m_game);
    signature += std::to_string(reinterpret_cast<std::uintptr_t>(m_window.screen()));
    if (!m_needs_present && signature == m_presented_signature) return;
    paint_game_screen(m_game, m_window.renderer());
    m_window.present();
    ++m_presented_frames;
    m_needs_present = false;
    m_presented_signature = std::move(signature);
}

int run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game) {
    std::unique_ptr<ChoiceGame> game;
    std::unique_ptr<DesktopHost> host;
    try {
        game = make_game();
        host = std::make_unique<DesktopHost>(*game);
        host->run();
    } catch (...) {
        // Neither reported nor passed on: the clean-up below keeps the player's record.
    }
    if (game) game->close();
    host.reset();
    // The settings may have started SDL to read the display before any window existed.
    SDL_Quit();
    return 0;
}

}  // namespace family
