// SDL events pushed into the real queue, as a player, a touch screen or a window manager would.
#pragma once

#include <SDL.h>

#include <cstring>

namespace test_support {

inline void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

inline void push_key(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    push(event);
}

// Text as the input method hands it over (up to 31 bytes, as one event holds), and what it is
// still composing.
inline void push_text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    push(event);
}

inline void push_composition(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
    event.edit.length = static_cast<Sint32>(std::strlen(event.edit.text));
    push(event);
}

inline void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

inline void push_finger(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.x = x;
    event.tfinger.y = y;
    push(event);
}

inline void push_wheel(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    push(event);
}

inline void push_window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

inline void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

}  // namespace test_support
