// Event dispatch: held keys act once (repeats are ignored), only the left mouse button and
// fingers press, the wheel scrolls the guide, and a window out of sight stops the answer clock.
#include "family/hosts/sdl_input.h"

#include "family/drawing/keyboard_nav.h"
#include "platform/pointer_mapping.h"

namespace family {

namespace {

void handle_key(ChoiceGame& game, SDL_Keycode key) {
    switch (key) {
        case SDLK_i:
            game.open_guide();
            return;
        case SDLK_r:
            game.resume_game();
            return;
        case SDLK_l:
            game.listen();
            return;
        case SDLK_ESCAPE:
            if (game.state() == GameState::LICENSE) {
                game.leave_guide();
            } else if (game.state() == GameState::CHOOSE_PLAYER) {
                game.leave_chooser();
            } else {
                game.leave_game();
            }
            return;
        case SDLK_SPACE:
        case SDLK_RETURN:
            game.press();
            return;
        default:
            if (const std::optional<FocusDirection> direction = focus_direction(key)) {
                game.move_focus(*direction);
            }
            return;
    }
}

bool handle_window_event(ChoiceGame& game, const SDL_WindowEvent& event, GameWindow& window) {
    switch (event.event) {
        // Out of sight: the player cannot be answering, so the answer's clock stops.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            game.screen_hidden();
            return false;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            game.screen_shown();
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            return true;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL frees the old window surface on a resize.
            window.refresh_screen_surface();
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlEventResult handle_sdl_events(ChoiceGame& game, GameWindow& window, core::HostPage* page,
                                 DesktopSettings* settings) {
    SdlEventResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                game.close();
                result.quit = true;
                return result;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0 &&
                    (settings == nullptr || !settings->repeats(event.key.keysym.sym))) {
                    break;
                }
                if (settings == nullptr || !settings->key(event.key.keysym.sym)) {
                    handle_key(game, event.key.keysym.sym);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                [[fallthrough]];
            case SDL_FINGERDOWN:
                if (auto position =
                        platform::get_touch_pos(event, window.screen(), page, window.view())) {
                    if (settings == nullptr || !settings->press_at(*position)) {
                        game.press_at(*position);
                    }
                }
                break;
            case SDL_TEXTINPUT:
                if (settings != nullptr) settings->text_input(event.text.text);
                break;
            case SDL_TEXTEDITING:
                if (settings != nullptr) settings->text_editing(event.edit.text);
                break;
            case SDL_MOUSEWHEEL:
                if (settings == nullptr || !settings->active()) game.scroll_guide(event.wheel.y);
                break;
            case SDL_WINDOWEVENT:
                if (handle_window_event(game, event.window, window)) result.needs_present = true;
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace family
