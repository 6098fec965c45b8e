// The engine's frame drawing: the dispatch by state, the play screen with its fitted prompt,
// the answer buttons and the focus ring, and the browser build's text blocks.
#include <cstdio>

#include "family/engine/choice_game.h"
#include "family/helpers/keyboard_nav.h"
#include "family/helpers/senior_helpers.h"

namespace family {

std::string _css_color(Color value) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value.r, value.g, value.b);
    return text;
}

std::string _css_color(std::string_view value) { return std::string(value); }

void ChoiceGame::draw() {
    _reset_web_content_blocks();
    if (m_window != nullptr) refresh_screen_surface();
    if (screen == nullptr) return;
    // On the desktop an unchanged picture is neither painted nor presented again: presenting a
    // large window costs far more than the frame itself while a player thinks.
    std::string signature;
    if (!m_config.is_web_platform) {
        signature = frame_signature();
        if (!m_needs_present && signature == m_presented_signature) return;
    }
    paint_frame();
    if (m_window != nullptr) SDL_UpdateWindowSurface(m_window);
    ++m_presented_frames;
    m_needs_present = false;
    m_presented_signature = std::move(signature);
}

void ChoiceGame::paint_frame() {
    const Palette& colors = m_config.colors;
    SDL_FillRect(screen, nullptr,
                 SDL_MapRGB(screen->format, colors.background.r, colors.background.g,
                            colors.background.b));
    ScreenRenderer& renderer = screen_renderer();
    switch (state) {
        case GameState::MENU: renderer.draw_menu(); break;
        case GameState::PLAYING:
        case GameState::FEEDBACK:
            _draw_gameplay();
            if (feedback_timer > 0) renderer.draw_feedback(feedback_text, feedback_color);
            break;
        case GameState::LEVEL_COMPLETE: renderer.draw_level_complete(summary_lines, false); break;
        case GameState::GAME_COMPLETE:
            renderer.draw_game_complete({"전체 점수 " + std::to_string(total_score) + " / " +
                                         std::to_string(total_trials)});
            break;
        case GameState::LICENSE: renderer.draw_license(license_scroll_offset); break;
    }
}

std::string ChoiceGame::frame_signature() const {
    std::string s;
    auto add = [&s](const std::string& part) {
        s += part;
        s += '\x1f';
    };
    auto add_int = [&add](long long value) { add(std::to_string(value)); };
    auto add_rect = [&add_int](Rect r) {
        add_int(r.x), add_int(r.y), add_int(r.w), add_int(r.h);
    };
    add_int(static_cast<int>(state));
    add_int(reinterpret_cast<std::uintptr_t>(screen));
    switch (state) {
        case GameState::PLAYING:
        case GameState::FEEDBACK: {
            add_int(level_study_active()), add_int(study_index), add_int(study_phase);
            add_rect(board_rect), add_rect(prompt_rect);
            for (const Rect& r : option_rects) add_rect(r);
            add_int(keyboard_focus_index);
            add_int(feedback_timer > 0);
            if (feedback_timer > 0) {
                add(feedback_text);
                add_int(feedback_color.r), add_int(feedback_color.g), add_int(feedback_color.b);
            }
            const Trial& trial = level_manager->get_current_trial();
            add(trial.prompt), add(trial.image), add(trial.study_text);
            for (const auto& text : trial.options) add(text);
            for (const auto& name : trial.images) add(name);
            for (const auto& name : trial.option_images) add(name);
            const LevelInfo info = level_manager->get_level_info();
            add_int(info.level), add_int(info.question), add_int(info.total_questions),
                add_int(info.score);
            break;
        }
        case GameState::LEVEL_COMPLETE:
            for (const auto& line : summary_lines) add(line);
            break;
        case GameState::GAME_COMPLETE:
            add_int(total_score), add_int(total_trials);
            break;
        case GameState::LICENSE: add_int(license_scroll_offset); break;
        case GameState::MENU: break;
    }
    return s;
}

void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    const Trial& trial = level_manager->get_current_trial();
    const LevelInfo info = level_manager->get_level_info();
    const TextCatalogue& texts = *language_manager;
    const Palette& colors = m_config.colors;

    screen_renderer().draw_top_bar(
        {texts.get_text("level") + " " + std::to_string(info.level),
         texts.get_text("question") + " " + std::to_string(info.question) + " / " +
             std::to_string(info.total_questions)},
        texts.get_text(study_phase ? "study_now" : "pick_answer"),
        {texts.get_text("score") + " " + std::to_string(info.score)});

    draw_panel(screen, board_rect, colors.white, colors.panel_border, 24);

    if (!trial.images.empty()) {
        _draw_image_row(board_rect, trial.images);
    } else if (!trial.image.empty()) {
        _draw_single_image(trial);
    } else {
        _draw_fitted_text(prompt_rect, trial.prompt);
    }

    if (study_phase) {
        _draw_study_panel(trial);
        return;
    }

    TTF_Font* answer_font = ui_renderer->font_medium.get();
    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        if (!trial.option_images.empty()) {
            _draw_picture_button(static_cast<int>(i), trial);
            continue;
        }
        const std::string& option = i < trial.options.size() ? trial.options[i] : std::string();
        draw_button(screen, option_rects[i], m_config.is_web_platform ? "" : option, answer_font,
                    colors.white, colors.panel_border, colors.black);
        ContentBlock style;
        style.fontSize = m_config.font_sizes.medium;
        style.fontWeight = 800;
        style.color = _css_color(colors.black);
        style.paddingX = 14;
        style.paddingY = 8;
        style.lineHeight = 1.15;
        _add_web_content_block(option_rects[i], option, std::move(style));
    }

    if (!option_rects.empty()) {
        const int index = keyboard_focus_index;
        if (index >= 0 && index < static_cast<int>(option_rects.size())) {
            draw_rect_focus(screen, option_rects[static_cast<std::size_t>(index)],
                            colors.accent.value_or(DEFAULT_FOCUS_COLOR));
        }
    }
}

int ChoiceGame::fitted_prompt_size(Rect rect, const std::string& text) {
    if (m_fitted_size != 0 && rect == m_fitted_rect && text == m_fitted_text) {
        return m_fitted_size;
    }
    const int floor = std::max(20, static_cast<int>(m_config.font_sizes.small * 0.9));
    int size = m_config.font_sizes.medium;
    while (size > floor) {
        TTF_Font* font = _sized_font(size);
        const int lines = static_cast<int>(wrap_text(text, font, rect.w).size());
        if (lines * (TTF_FontLineSkip(font) + 8) - 8 <= rect.h) break;
        size -= 2;
    }
    m_fitted_rect = rect;
    m_fitted_text = text;
    m_fitted_size = size;
    return size;
}

void ChoiceGame::_draw_fitted_text(Rect rect, const std::string& text) {
    const int size = fitted_prompt_size(rect, text);
    _draw_center_text(rect, text, _sized_font(size), size, 800);
}

void ChoiceGame::_draw_center_text(Rect rect, const std::string& text, TTF_Font* font,
                                   int font_size, int weight) {
    if (m_config.is_web_platform) {
        ContentBlock style;
        style.fontSize = font_size;
        style.fontWeight = weight;
        style.color = _css_color(m_config.colors.black);
        style.paddingX = 16;
        style.paddingY = 10;
        style.lineHeight = 1.25;
        _add_web_content_block(rect, text, std::move(style));
        return;
    }
    draw_wrapped_text(screen, text, font, m_config.colors.black, rect);
}

TTF_Font* ChoiceGame::_sized_font(int size) {
    auto found = _font_cache.find(size);
    if (found == _font_cache.end()) {
        found = _font_cache.emplace(size, platform::load_ui_font(size)).first;
    }
    return found->second.get();
}

void ChoiceGame::_reset_web_content_blocks() { _web_content_blocks.clear(); }

void ChoiceGame::_add_web_content_block(Rect rect, const std::string& text, ContentBlock style) {
    if (!m_config.is_web_platform || text.empty()) return;
    style.x = rect.x;
    style.y = rect.y;
    style.w = rect.w;
    style.h = rect.h;
    style.text = text;
    _web_content_blocks.push_back(std::move(style));
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const {
    return _web_content_blocks;
}

}  // namespace family
