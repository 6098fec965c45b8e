// The window a host opens for a game: SDL started with the family's hints, the window with the
// game's caption at its screen size (on the desktop fitted to the display's usable area), the
// picture it is drawn on and the canvas renderer with its fonts. The window's end shuts SDL down
// again, so the engine itself never starts or stops SDL.
#pragma once

#include <SDL.h>

#include <memory>

#include "family/drawing/text_cache.h"
#include "family/engine/choice_game.h"
#include "family/ui/ui_renderer.h"
#include "platform/pointer_mapping.h"

namespace family {

class GameWindow {
public:
    // A desktop window is resizable and must reach a real display; the browser's canvas is
    // neither. Throws std::runtime_error with SDL's reason when the window or its surface cannot
    // be made, or when a desktop window would land on one of SDL's display-less drivers that the
    // user did not ask for (SDL falls back to "offscreen" when it finds no display, and the game
    // would then run unseen).
    GameWindow(const ChoiceGame& game, bool desktop);
    // Closes the fonts (while SDL_ttf is still up) and the window, and shuts SDL down.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* window() const { return m_window; }
    // The picture the frames are drawn on, always at the game's screen size: the window's own
    // surface while the window has that size, else a picture of its own that present() shows
    // scaled to fit the window, with bars in the background colour where the shapes differ.
    SDL_Surface* screen() { return m_screen; }
    UIRenderer& renderer() { return *m_renderer; }
    // Follows the window's current surface (SDL replaces it when the window is resized) and
    // hands the picture to the renderer. A new desktop window is fitted again once its frame
    // is known.
    void refresh_screen_surface();
    // How the window shows a scaled picture, for mapping pointer positions; nullptr while the
    // window is the picture's size.
    const platform::WindowView* view() const { return m_picture ? &m_view : nullptr; }
    // Shows the whole picture in the window.
    void present();

private:
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_screen = nullptr;
    int m_picture_w = 0;
    int m_picture_h = 0;
    core::Color m_bars;
    // A desktop window placed in the usable area waits this many more frames for its frame.
    core::Rect m_placed;
    int m_frame_wait = 0;
    // Only while the window's size differs from the picture's.
    SurfacePtr m_picture;
    platform::WindowView m_view;
    std::unique_ptr<UIRenderer> m_renderer;
};

}  // namespace family
