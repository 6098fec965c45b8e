// The desktop host: the game's resizable window, the frame loop at the game's frame rate, and
// the entry's clean-up that keeps the player's record whatever happens.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "family/drawing/text_cache.h"
#include "family/engine/choice_game.h"
#include "family/engine/frame_description.h"
#include "family/hosts/desktop_settings.h"
#include "family/hosts/frame_clock.h"
#include "family/hosts/game_window.h"
#include "family/hosts/session_endings.h"

namespace family {

class DesktopHost {
public:
    // Opens the window for `game`, which must outlive the host; throws when it cannot.
    explicit DesktopHost(ChoiceGame& game);

    // Frames until the window is closed, or until `stop` says so after a frame.
    void run(const std::function<bool()>& stop = {});
    // One frame: every queued event, the engine's frame step, then the picture when it changed.
    // False once the window was closed.
    bool run_frame();
    // Paints the current picture on the window surface without presenting it (screenshots).
    void paint();
    // Paints the whole picture again (from the still layer, when it is kept) and presents it.
    void repaint_whole();

    SDL_Surface* screen() { return m_window.screen(); }
    SDL_Window* window() { return m_window.window(); }
    UIRenderer& renderer() { return m_window.renderer(); }
    // The carer's settings over the menu, which the host routes input to first.
    DesktopSettings& settings() { return m_settings; }
    // Frames whose picture equals the last presented one are neither painted nor presented.
    int presented_frames() const { return m_presented_frames; }
    // How many pixels the last presented frame handed to the window.
    long long presented_pixels() const { return m_presented_pixels; }

private:
    // What the frame shows: the engine's picture, with the settings over the menu.
    FrameDescription describe() const;
    void draw();
    // Paints the still layer again when it changed; false when no layer surface can be had.
    bool refresh_still_layer(const FrameDescription& frame);
    // The moving parts over the still layer on the window surface: the areas the previous ones
    // covered are restored from the layer first. Returns the areas both covered.
    std::vector<core::Rect> repaint_moving_parts(const FrameDescription& frame);
    void present(const std::vector<core::Rect>& areas);

    ChoiceGame& m_game;
    GameWindow m_window;
    DesktopSettings m_settings;
    FrameClock m_clock;
    int m_presented_frames = 0;
    long long m_presented_pixels = 0;
    bool m_needs_present = true;
    // The still layer as last painted, and the screen it shows (none when it must be painted).
    SurfacePtr m_still_layer;
    std::optional<ScreenView> m_layer_screen;
    // What the window shows (none when it must be painted whole), on which surface, and the
    // areas of its moving parts.
    std::optional<FrameDescription> m_shown;
    SDL_Surface* m_shown_surface = nullptr;
    std::vector<core::Rect> m_moving_areas;
};

// Reads the players file in the game's log folder (never changing it) and hands the players
// understood to the game, which starts all the same whatever the file holds; each thing worth
// telling the carer (a row not understood, a file that cannot be read, a player's own settings
// file not understood) is a line on standard error. Gives what was read: the whole list, removed
// players included, and the lines said.
PlayersLoad offer_players(ChoiceGame& game);

// Creates the game and its host, hands it the players (offer_players) and runs the frames.
// Whatever happens (a normal close, a hang-up, an error while creating either or inside a
// frame), an open session is finished "stopped" and SDL is shut down before this returns;
// nothing is printed but the players' warnings. The game's entry
// tells the player. Only when the display is lost does the process end inside: the session is
// finished, `last_words` tell the player and give the exit code.
DesktopEntryOutcome run_desktop_entry(const std::function<std::unique_ptr<ChoiceGame>()>& make_game,
                                      const LastWords& last_words = {});

}  // namespace family
