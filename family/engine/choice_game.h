// ChoiceGame: the family's four-choice engine. It owns the window, the frame clock and its
// collaborators, moves the game state on input and on the feedback timer, scores answers,
// keeps the logging session, lays out each question and runs the desktop frame loop.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "family/core/color.h"
#include "family/core/rect.h"
#include "family/engine/content_block.h"
#include "family/engine/engine_config.h"
#include "family/engine/frame_clock.h"
#include "family/engine/game_state.h"
#include "family/engine/level_contract.h"
#include "family/engine/text_catalogue.h"
#include "family/logging/shared_session_logger.h"
#include "family/ui/ui_renderer.h"
#include "platform/page_interface.h"
#include "platform/ui_font.h"

namespace family {

// How a level study screen shares its board between title, picture and lines.
struct StudyScreenLayout {
    int text_line = 0;
    int used = 0;
    int room = 0;
    int line_step = 0;
    int line_size = 0;
};
StudyScreenLayout study_screen_layout(const FontSizes& sizes, int board_height, bool has_title,
                                      int picture_height, int line_count);

class ChoiceGame {
public:
    ChoiceGame(EngineConfig config, std::unique_ptr<LevelSource> levels,
               std::unique_ptr<TextCatalogue> texts);
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // Desktop frame loop; returns after the window was closed, with SDL shut down.
    void run();
    // Paints the current state's picture on the screen surface without presenting it.
    void paint_frame();
    // Closes the fonts and the window and shuts SDL down; later calls do nothing.
    void shutdown();
    // Handles every queued event; false when a window-close event arrived.
    bool handle_events();
    void update();
    void draw();

    void start_level(int level_index);
    void _finish_session(const std::string& status);
    void _ensure_session_started();
    bool level_study_active() const;
    void _advance_study();
    void _prepare_trial();
    void _layout(int option_count);
    void _set_feedback(const std::string& message_key, Color color);
    void _handle_choice(int option_index);
    void _advance_after_feedback();
    void _start_new_game();
    void _go_next_level();
    void _pointer_pressed(Point pointer_pos);

    // Play screen drawing.
    void _draw_gameplay();
    void _draw_fitted_text(Rect rect, const std::string& text);
    void _draw_center_text(Rect rect, const std::string& text, TTF_Font* font, int font_size,
                           int weight = 800);
    TTF_Font* _sized_font(int size);
    void _reset_web_content_blocks();
    void _add_web_content_block(Rect rect, const std::string& text, ContentBlock style);
    std::vector<ContentBlock> _build_web_content_blocks() const;

    // Picture questions and study screens.
    void _draw_study_screen();
    void _draw_study_panel(const Trial& trial);
    void _draw_image_row(Rect board, const std::vector<std::string>& images);
    void _draw_single_image(const Trial& trial);
    void _draw_picture_button(int option_index, const Trial& trial);

    // The prompt size the fitting settles on for a text in a rectangle.
    int fitted_prompt_size(Rect rect, const std::string& text);

    const EngineConfig& config() const { return m_config; }
    SDL_Window* window() const { return m_window; }
    // The renderer's operations the frame drawing calls: the canvas renderer, or a
    // replacement such as the browser overlay's recorder.
    void set_screen_renderer(ScreenRenderer* renderer);
    ScreenRenderer& screen_renderer() { return *m_screen_ops; }
    // The host page in the browser build, used for pointer mapping; nullptr on the desktop.
    void set_host_page(platform::HostPage* page) { m_host_page = page; }
    // Frames whose picture equals the last presented one are not presented again.
    int presented_frames() const { return m_presented_frames; }

    SDL_Surface* screen = nullptr;
    FrameClock clock;
    std::unique_ptr<TextCatalogue> language_manager;
    std::unique_ptr<LevelSource> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;
    GameState state = GameState::MENU;
    int feedback_timer = 0;
    std::string feedback_text;
    Color feedback_color;
    std::vector<Rect> option_rects;
    int keyboard_focus_index = 0;
    std::map<int, platform::FontHandle> _font_cache;
    std::vector<std::string> summary_lines;
    int license_scroll_offset = 0;
    int total_score = 0;
    int total_trials = 0;
    bool pending_advance = false;
    bool study_phase = false;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    SessionLogger session_logger;
    bool session_active = false;
    std::vector<ContentBlock> _web_content_blocks;
    Rect board_rect;
    Rect prompt_rect;

private:
    void handle_key(const SDL_KeyboardEvent& key);
    // Space, Return (no pointer) and a press share their steps; a pointer press answers the
    // button under it instead of the focused one.
    void press(std::optional<Point> pointer);
    void handle_window_event(const SDL_WindowEvent& event);
    void refresh_screen_surface();
    // Everything the frame drawing reads, so that an unchanged picture is not presented again.
    std::string frame_signature() const;
    void present_if_changed();

    EngineConfig m_config;
    SDL_Window* m_window = nullptr;
    ScreenRenderer* m_screen_ops = nullptr;
    platform::HostPage* m_host_page = nullptr;
    int m_presented_frames = 0;
    bool m_needs_present = true;
    bool m_shut_down = false;
    std::string m_presented_signature;
    // The last prompt fitting, so that an unchanged prompt is not measured again.
    std::string m_fitted_text;
    Rect m_fitted_rect;
    int m_fitted_size = 0;
};

}  // namespace family
