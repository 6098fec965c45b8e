// The engine's controller: construction, input handling, the state machine, scoring, the
// logging session and the desktop frame loop.
#include "family/engine/choice_game.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "family/helpers/keyboard_nav.h"
#include "platform/platform_info.h"
#include "platform/pointer_mapping.h"

namespace family {

ChoiceGame::ChoiceGame(EngineConfig config, std::unique_ptr<LevelSource> levels,
                       std::unique_ptr<TextCatalogue> texts)
    : session_logger(config.session_name, config.session_log_dir), m_config(std::move(config)) {
    platform::setup_sdl_environment();
    // One tap must arrive once: as a finger event, not also as a synthetic left click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);

    const Uint32 flags = m_config.is_web_platform ? 0u : static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
    m_window = SDL_CreateWindow(m_config.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, m_config.screen_width,
                                m_config.screen_height, flags);
    if (m_window == nullptr) throw std::runtime_error(SDL_GetError());
    screen = SDL_GetWindowSurface(m_window);
    if (screen == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_SetWindowTitle(m_window, m_config.caption.c_str());

    language_manager = std::move(texts);
    level_manager = std::move(levels);
    ui_renderer = std::make_unique<UIRenderer>(screen, *language_manager, m_config);
    m_screen_ops = ui_renderer.get();

    feedback_color = m_config.colors.success;
}

ChoiceGame::~ChoiceGame() { shutdown(); }

void ChoiceGame::shutdown() {
    if (m_shut_down) return;
    m_shut_down = true;
    // Fonts must close while SDL_ttf is still up.
    _font_cache.clear();
    m_screen_ops = nullptr;
    ui_renderer.reset();
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    screen = nullptr;
    if (TTF_WasInit() > 0) TTF_Quit();
    SDL_Quit();
}

void ChoiceGame::set_screen_renderer(ScreenRenderer* renderer) {
    m_screen_ops = renderer != nullptr ? renderer : ui_renderer.get();
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = handle_events();
        update();
        draw();
        if (m_config.pace_frames) clock.tick(m_config.fps);
    }
    shutdown();
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                _finish_session("stopped");
                return false;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) handle_key(event.key);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    if (auto pos = platform::get_touch_pos(event, screen, m_host_page)) {
                        _pointer_pressed(*pos);
                    }
                }
                break;
            case SDL_FINGERDOWN:
                if (auto pos = platform::get_touch_pos(event, screen, m_host_page)) {
                    _pointer_pressed(*pos);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (state == GameState::LICENSE) {
                    license_scroll_offset = static_cast<int>(std::clamp<long long>(
                        static_cast<long long>(license_scroll_offset) - event.wheel.y, 0,
                        SDL_MAX_SINT32));
                }
                break;
            case SDL_WINDOWEVENT:
                handle_window_event(event.window);
                break;
            default:
                break;
        }
    }
    return true;
}

void ChoiceGame::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_needs_present = true;
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL frees the old window surface on a resize; the next draw fetches the new one.
            m_needs_present = true;
            refresh_screen_surface();
            break;
        default:
            break;
    }
}

void ChoiceGame::refresh_screen_surface() {
    if (m_window == nullptr) return;
    SDL_Surface* current = SDL_GetWindowSurface(m_window);
    if (current == nullptr) return;
    screen = current;
    if (ui_renderer) ui_renderer->set_screen(current);
}

void ChoiceGame::handle_key(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    switch (code) {
        case SDLK_i:
            if (state == GameState::MENU) state = GameState::LICENSE;
            return;
        case SDLK_ESCAPE:
            if (state == GameState::PLAYING || state == GameState::FEEDBACK) {
                _finish_session("stopped");
                state = GameState::MENU;
            } else if (state == GameState::LICENSE) {
                state = GameState::MENU;
            }
            return;
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_UP:
        case SDLK_DOWN:
            if (state == GameState::PLAYING && !level_study_active() && !study_phase) {
                keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, code);
            }
            return;
        case SDLK_SPACE:
        case SDLK_RETURN:
            press(std::nullopt);
            return;
        default:
            return;
    }
}

void ChoiceGame::_pointer_pressed(Point pointer_pos) { press(pointer_pos); }

void ChoiceGame::press(std::optional<Point> pointer) {
    switch (state) {
        case GameState::MENU: _start_new_game(); break;
        case GameState::PLAYING:
            if (level_study_active()) {
                _advance_study();
            } else if (study_phase) {
                study_phase = false;
            } else if (!pointer) {
                _handle_choice(keyboard_focus_index);
            } else {
                for (std::size_t i = 0; i < option_rects.size(); ++i) {
                    if (option_rects[i].contains(*pointer)) {
                        _handle_choice(static_cast<int>(i));
                        break;
                    }
                }
            }
            break;
        case GameState::LEVEL_COMPLETE: _go_next_level(); break;
        case GameState::GAME_COMPLETE: state = GameState::MENU; break;
        case GameState::LICENSE:
            // A click or tap leaves the guide; Space and Return do not.
            if (pointer) state = GameState::MENU;
            break;
        default: break;
    }
}

void ChoiceGame::update() {
    if (feedback_timer > 0) {
        --feedback_timer;
        if (feedback_timer == 0 && state == GameState::FEEDBACK) _advance_after_feedback();
    }
}

void ChoiceGame::_ensure_session_started() {
    if (session_active) return;
    session_logger.start(language_manager->get_current_language());
    session_active = true;
}

void ChoiceGame::_finish_session(const std::string& status) {
    if (!session_active) return;
    session_active = false;
    session_logger.finish(status);
}

bool ChoiceGame::level_study_active() const {
    return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
}

void ChoiceGame::_advance_study() { ++study_index; }

void ChoiceGame::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens();
    study_index = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const Trial& trial = level_manager->get_current_trial();
    _layout(static_cast<int>(trial.options.size()));
    keyboard_focus_index = 0;
    pending_advance = false;
    study_phase = !trial.study_text.empty();
    state = GameState::PLAYING;
}

void ChoiceGame::_set_feedback(const std::string& message_key, Color color) {
    feedback_text = language_manager->get_text(message_key);
    feedback_color = color;
    feedback_timer = m_config.is_web_platform ? std::min(m_config.feedback_duration, m_config.fps)
                                              : m_config.feedback_duration;
}

void ChoiceGame::_handle_choice(int option_index) {
    if (state != GameState::PLAYING || study_phase || level_study_active()) return;
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) return;
    const bool is_correct = level_manager->check_answer(option_index);
    ++total_trials;
    if (is_correct) {
        ++total_score;
        session_logger.increment("correct_actions");
        _set_feedback("correct", m_config.colors.success);
    } else {
        session_logger.increment("wrong_actions");
        _set_feedback("wrong", m_config.colors.error);
    }
    session_logger.set_metric("score", total_score);
    pending_advance = true;
    state = GameState::FEEDBACK;
}

void ChoiceGame::_advance_after_feedback() {
    if (!pending_advance) {
        state = GameState::PLAYING;
        return;
    }
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " +
                     std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GameState::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GameState::LEVEL_COMPLETE;
    }
}

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->current_level_index());
}

}  // namespace family
