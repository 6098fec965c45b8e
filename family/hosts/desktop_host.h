// The desktop host: the game's resizable window, the frame loop at the game's frame rate, and
// the entry's clean-up that keeps the player's record whatever happens.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "family/engine/choice_game.h"
#include "family/hosts/frame_clock.h"
#include "family/hosts/game_window.h"

namespace family {

class DesktopHost {
public:
    // Opens the window for `game`, which must outlive the host; throws when it cannot.
    explicit DesktopHost(ChoiceGame& game);

    // Frames until the window is closed.
    void run();
    // One frame: every queued event, the engine's frame step, then the picture when it changed.
    // False once the window was closed.
    bool run_frame();
    // Paints the current picture on the window surface without presenting it (screenshots).
    void paint();

    SDL_Surface* screen() { return m_window.screen(); }
    UIRenderer& renderer() { return m_window.renderer(); }
    // Frames whose picture equals the last presented one are neither painted nor presented.
    int presented_frames() const { return m_presented_frames; }

private:
    void draw();

    ChoiceGame& m_game;
    GameWindow m_window;
    FrameClock m_clock;
    int m_presented_frames = 0;
    bool m_needs_present = true;
    std::string m_presented_signature;
};

// Creates the game and its host and runs the frames. Whatever happens (a normal close, an
// error while creating either or inside a frame), an open session is finished "stopped" and
// SDL is shut down. The result is the process exit code, always 0.
int run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game);

}  // namespace family
