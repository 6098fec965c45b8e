// Picture questions, picture answers, the study panel and the level study screens, which the
// engine draws for sibling games whose content has them.
#include <algorithm>

#include "family/engine/choice_game.h"
#include "family/engine/icon_loader.h"
#include "family/helpers/senior_helpers.h"

namespace family {

namespace {
void blit_at(SDL_Surface* picture, SDL_Surface* target, int x, int y) {
    SDL_Rect place{x, y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, target, &place);
}
}  // namespace

void ChoiceGame::_draw_image_row(Rect board, const std::vector<std::string>& images) {
    constexpr int GAP = 12;
    const int count = std::max(1, static_cast<int>(images.size()));
    const int width_each = (board.w - 40 - GAP * (count - 1)) / count;
    const int size = std::max(48, std::min(board.h - 32, width_each));

    std::vector<SDL_Surface*> kept;
    for (const auto& name : images) {
        if (SDL_Surface* picture = load_icon(name, size)) kept.push_back(picture);
    }
    if (kept.empty()) return;
    int total = GAP * (static_cast<int>(kept.size()) - 1);
    for (SDL_Surface* picture : kept) total += picture->w;
    // Halves round down here, also for a row wider than the board.
    int left = board.centerx() - (total >= 0 ? total / 2 : -((-total + 1) / 2));
    for (SDL_Surface* picture : kept) {
        const int top = board.centery() - picture->h / 2;
        blit_at(picture, screen, left, top);
        left += picture->w + GAP;
    }
}

void ChoiceGame::_draw_single_image(const Trial& trial) {
    SDL_Surface* picture = load_icon(trial.image, std::min(300, board_rect.h - 24));
    if (picture != nullptr) {
        const Rect place = Rect::with_center(board_rect.centerx(), board_rect.centery(),
                                             picture->w, picture->h);
        blit_at(picture, screen, place.x, place.y);
    } else if (!m_config.is_web_platform) {
        draw_wrapped_text(screen, trial.prompt, ui_renderer->font_medium.get(),
                          m_config.colors.black, prompt_rect);
    }
}

void ChoiceGame::_draw_picture_button(int option_index, const Trial& trial) {
    const Rect button = option_rects[static_cast<std::size_t>(option_index)];
    draw_panel(screen, button, m_config.colors.white, m_config.colors.panel_border, 18, 3);
    // The list names a picture for every button; a shorter list leaves the rest empty.
    if (option_index >= static_cast<int>(trial.option_images.size())) return;
    SDL_Surface* picture = load_icon(trial.option_images[static_cast<std::size_t>(option_index)],
                                     std::min(button.w, button.h) - 16);
    if (picture == nullptr) return;
    const Rect place = Rect::with_center(button.centerx(), button.centery(), picture->w,
                                         picture->h);
    blit_at(picture, screen, place.x, place.y);
}

void ChoiceGame::_draw_study_panel(const Trial& trial) {
    const FontSizes& sizes = m_config.font_sizes;
    const Rect panel{board_rect.x, board_rect.bottom() + 26, board_rect.w,
                     static_cast<int>(sizes.medium * 2.2)};
    draw_panel(screen, panel, m_config.colors.soft_blue, m_config.colors.panel_border, 18);
    _draw_center_text(panel, trial.study_text, ui_renderer->font_medium.get(), sizes.medium, 800);
    const Rect hint{board_rect.x, panel.bottom() + 18, board_rect.w,
                    static_cast<int>(sizes.small * 1.8)};
    _draw_center_text(hint, language_manager->get_text("study_continue"),
                      ui_renderer->font_small.get(), sizes.small, 700);
}

StudyScreenLayout study_screen_layout(const FontSizes& sizes, int board_height, bool has_title,
                                      int picture_height, int line_count) {
    StudyScreenLayout layout;
    layout.text_line = static_cast<int>(sizes.medium * 1.6);
    layout.used = 52 + (has_title ? layout.text_line : 0) +
                  (picture_height > 0 ? picture_height + 14 : 0);
    layout.room = board_height - layout.used;
    layout.line_size = sizes.medium;
    layout.line_step = layout.text_line + 4;
    if (line_count > 0 && layout.line_step * line_count > layout.room) {
        const int room_per_line =
            layout.room >= 0 ? layout.room / line_count : -((-layout.room + line_count - 1) / line_count);
        layout.line_step = std::max(static_cast<int>(sizes.small * 1.25), room_per_line);
        layout.line_size = std::max(sizes.small, static_cast<int>(layout.line_step / 1.5));
    }
    return layout;
}

void ChoiceGame::_draw_study_screen() {
    const StudyScreen& study = study_screens[static_cast<std::size_t>(study_index)];
    const LevelInfo info = level_manager->get_level_info();
    const FontSizes& sizes = m_config.font_sizes;
    const TextCatalogue& texts = *language_manager;
    const int small_line = static_cast<int>(sizes.small * 1.8);

    screen_renderer().draw_top_bar(
        {texts.get_text("level") + " " + std::to_string(info.level)}, texts.get_text("study_now"),
        {std::to_string(study_index + 1) + " / " + std::to_string(study_screens.size())});

    const Rect board{board_rect.x, board_rect.y, board_rect.w,
                     m_config.screen_height - board_rect.y - 110};
    draw_panel(screen, board, m_config.colors.white, m_config.colors.panel_border, 24);

    SDL_Surface* picture = study.image.empty() ? nullptr : load_icon(study.image, 260);
    const StudyScreenLayout layout =
        study_screen_layout(sizes, board.h, !study.title.empty(), picture ? picture->h : 0,
                            static_cast<int>(study.lines.size()));
    TTF_Font* line_font = _sized_font(layout.line_size);

    int y = board.y + 26;
    if (!study.title.empty()) {
        const Rect title{board.x + 24, y, board.w - 48, layout.text_line};
        _draw_center_text(title, study.title, ui_renderer->font_medium.get(), sizes.medium, 800);
        y = title.bottom() + 10;
    }
    if (picture != nullptr) {
        const Rect place = Rect::with_midtop(board.centerx(), y, picture->w, picture->h);
        blit_at(picture, screen, place.x, place.y);
        y = place.bottom() + 14;
    }
    for (const auto& line : study.lines) {
        _draw_center_text(Rect{board.x + 30, y, board.w - 60, layout.line_step}, line, line_font,
                          layout.line_size, 800);
        y += layout.line_step;
    }
    _draw_center_text(Rect{board.x, board.bottom() + 16, board.w, small_line},
                      texts.get_text("study_continue"), ui_renderer->font_small.get(),
                      sizes.small, 700);
}

}  // namespace family
