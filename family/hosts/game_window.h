// The window a host opens for a game: SDL started with the family's hints, the window with the
// game's caption at its screen size, its surface and the canvas renderer with its fonts. The
// window's end shuts SDL down again, so the engine itself never starts or stops SDL.
#pragma once

#include <SDL.h>

#include <memory>

#include "family/engine/choice_game.h"
#include "family/ui/ui_renderer.h"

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
    // The window surface the frames are drawn on; SDL replaces it when the window is resized.
    SDL_Surface*& screen() { return m_screen; }
    UIRenderer& renderer() { return *m_renderer; }
    // Fetches the window's current surface and hands it to the renderer.
    void refresh_screen_surface();
    // Shows the drawn surface in the window.
    void present();

private:
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_screen = nullptr;
    std::unique_ptr<UIRenderer> m_renderer;
};

}  // namespace family
