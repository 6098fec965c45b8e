// The frame drawing: the dispatch by state, the play screen, picture questions and answers, the
// study panel and the level study screens.
#include "family/ui/game_screen.h"

#include <algorithm>
#include <cstdint>

#include "family/engine/board_layout.h"
#include "platform/utf8_path.h"

namespace family {

namespace {

void draw_image_row(ScreenRenderer& renderer, Rect board, const std::vector<std::string>& images) {
    constexpr int GAP = 12;
    const int count = std::max(1, static_cast<int>(images.size()));
    const int width_each = (board.w - 40 - GAP * (count - 1)) / count;
    const int size = std::max(48, std::min(board.h - 32, width_each));

    struct Shown {
        const std::string* name;
        PictureSize size;
    };
    std::vector<Shown> kept;
    for (const auto& name : images) {
        if (auto picture = renderer.picture_size(name, size)) kept.push_back({&name, *picture});
    }
    if (kept.empty()) return;
    int total = GAP * (static_cast<int>(kept.size()) - 1);
    for (const Shown& shown : kept) total += shown.size.w;
    // Halves round down here, also for a row wider than the board.
    int left = board.centerx() - (total >= 0 ? total / 2 : -((-total + 1) / 2));
    for (const Shown& shown : kept) {
        const int top = board.centery() - shown.size.h / 2;
        renderer.draw_picture(*shown.name, size, left, top);
        left += shown.size.w + GAP;
    }
}

void draw_single_image(const ChoiceGame& game, ScreenRenderer& renderer, const Trial& trial) {
    const Rect board = game.board_rect();
    const int max_size = std::min(300, board.h - 24);
    if (auto picture = renderer.picture_size(trial.image, max_size)) {
        const Rect place =
            Rect::with_center(board.centerx(), board.centery(), picture->w, picture->h);
        renderer.draw_picture(trial.image, max_size, place.x, place.y);
    } else {
        renderer.draw_missing_picture(game.prompt_rect(), trial.prompt);
    }
}

void draw_picture_button(const ChoiceGame& game, ScreenRenderer& renderer, int option_index,
                         const Trial& trial) {
    const Rect button = game.option_rects()[static_cast<std::size_t>(option_index)];
    renderer.draw_panel(button, game.config().colors.white, 18, 3);
    // The list names a picture for every button; a shorter list leaves the rest empty.
    if (option_index >= static_cast<int>(trial.option_images.size())) return;
    const std::string& image = trial.option_images[static_cast<std::size_t>(option_index)];
    const int max_size = std::min(button.w, button.h) - 16;
    if (auto picture = renderer.picture_size(image, max_size)) {
        const Rect place =
            Rect::with_center(button.centerx(), button.centery(), picture->w, picture->h);
        renderer.draw_picture(image, max_size, place.x, place.y);
    }
}

void draw_study_panel(const ChoiceGame& game, ScreenRenderer& renderer, const Trial& trial) {
    const FontSizes& sizes = game.config().font_sizes;
    const Rect board = game.board_rect();
    const Rect panel{board.x, board.bottom() + 26, board.w, static_cast<int>(sizes.medium * 2.2)};
    renderer.draw_panel(panel, game.config().colors.soft_blue, 18, 2);
    renderer.draw_text_box(panel, trial.study_text, sizes.medium, 800);
    const Rect hint{board.x, panel.bottom() + 18, board.w, static_cast<int>(sizes.small * 1.8)};
    renderer.draw_text_box(hint, game.texts().study_continue.value, sizes.small, 700);
}

void draw_study_screen(const ChoiceGame& game, ScreenRenderer& renderer) {
    const int index = game.study_index();
    const StudyScreen& study = game.study_screens()[static_cast<std::size_t>(index)];
    const LevelInfo info = game.level_info();
    const EngineConfig& config = game.config();
    const FontSizes& sizes = config.font_sizes;
    const EngineTexts& texts = game.texts();
    const int small_line = static_cast<int>(sizes.small * 1.8);

    renderer.draw_top_bar(
        {texts.level.value + " " + std::to_string(info.level)}, texts.study_now.value,
        {std::to_string(index + 1) + " / " + std::to_string(game.study_screens().size())});

    const Rect board_rect = game.board_rect();
    const Rect board{board_rect.x, board_rect.y, board_rect.w,
                     config.screen_height - board_rect.y - 110};
    renderer.draw_panel(board, config.colors.white, 24, 2);

    constexpr int PICTURE_SIZE = 260;
    const std::optional<PictureSize> picture =
        study.image.empty() ? std::nullopt : renderer.picture_size(study.image, PICTURE_SIZE);
    const StudyScreenLayout layout =
        study_screen_layout(sizes, board.h, !study.title.empty(), picture ? picture->h : 0,
                            static_cast<int>(study.lines.size()));

    int y = board.y + 26;
    if (!study.title.empty()) {
        const Rect title{board.x + 24, y, board.w - 48, layout.text_line};
        renderer.draw_text_box(title, study.title, sizes.medium, 800);
        y = title.bottom() + 10;
    }
    if (picture) {
        const Rect place = Rect::with_midtop(board.centerx(), y, picture->w, picture->h);
        renderer.draw_picture(study.image, PICTURE_SIZE, place.x, place.y);
        y = place.bottom() + 14;
    }
    for (const auto& line : study.lines) {
        renderer.draw_text_box(Rect{board.x + 30, y, board.w - 60, layout.line_step}, line,
                               layout.line_size, 800);
        y += layout.line_step;
    }
    renderer.draw_text_box(Rect{board.x, board.bottom() + 16, board.w, small_line},
                           texts.study_continue.value, sizes.small, 700);
}

void draw_gameplay(const ChoiceGame& game, ScreenRenderer& renderer) {
    if (game.level_study_active()) {
        draw_study_screen(game, renderer);
        return;
    }
    const Trial& trial = game.current_trial();
    const LevelInfo info = game.level_info();
    const EngineTexts& texts = game.texts();

    renderer.draw_top_bar({texts.level.value + " " + std::to_string(info.level),
                           texts.question.value + " " + std::to_string(info.question) + " / " +
                               std::to_string(info.total_questions)},
                          (game.study_phase() ? texts.study_now : texts.pick_answer).value,
                          {texts.score.value + " " + std::to_string(info.score)});

    renderer.draw_panel(game.board_rect(), game.config().colors.white, 24, 2);

    if (!trial.images.empty()) {
        draw_image_row(renderer, game.board_rect(), trial.images);
    } else if (!trial.image.empty()) {
        draw_single_image(game, renderer, trial);
    } else {
        renderer.draw_prompt(game.prompt_rect(), trial.prompt);
    }

    if (game.study_phase()) {
        draw_study_panel(game, renderer, trial);
        return;
    }

    const std::vector<Rect>& buttons = game.option_rects();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!trial.option_images.empty()) {
            draw_picture_button(game, renderer, static_cast<int>(i), trial);
            continue;
        }
        renderer.draw_answer_button(buttons[i],
                                    i < trial.options.size() ? trial.options[i] : std::string());
    }
}

bool is_question_state(GameState state) {
    return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

// The focus ring shows on a question's answer buttons, not on study screens or study phases.
bool focus_ring_shows(const ChoiceGame& game) {
    const int focus = game.keyboard_focus_index();
    return is_question_state(game.state()) && !game.level_study_active() && !game.study_phase() &&
           focus >= 0 && focus < static_cast<int>(game.option_rects().size());
}

}  // namespace

void paint_game_screen(const ChoiceGame& game, ScreenRenderer& renderer) {
    paint_still_layer(game, renderer);
    paint_moving_parts(game, renderer);
}

void paint_still_layer(const ChoiceGame& game, ScreenRenderer& renderer) {
    renderer.clear_screen();
    switch (game.state()) {
        case GameState::MENU:
            renderer.draw_menu();
            // Only after a row could not be written: the carer learns it on the next menu.
            if (const auto& failure = game.record_failure()) {
                renderer.draw_notice(
                    std::string(RECORD_NOT_SAVED),
                    {failure->reason() + ".", "기록 파일: " + platform::utf8_of(failure->file)});
            }
            break;
        case GameState::PLAYING:
        case GameState::FEEDBACK:
            draw_gameplay(game, renderer);
            break;
        case GameState::LEVEL_COMPLETE:
            renderer.draw_level_complete(game.summary_lines(), false);
            break;
        case GameState::GAME_COMPLETE:
            renderer.draw_game_complete({game.total_summary_line()});
            break;
        case GameState::LICENSE:
            renderer.draw_license(game.license_scroll_offset());
            break;
    }
}

void paint_moving_parts(const ChoiceGame& game, ScreenRenderer& renderer) {
    if (!is_question_state(game.state())) return;
    if (focus_ring_shows(game)) {
        renderer.draw_focus_ring(
            game.option_rects()[static_cast<std::size_t>(game.keyboard_focus_index())]);
    }
    if (game.feedback_timer() > 0)
        renderer.draw_feedback(game.feedback_text(), game.feedback_color(), game.board_rect());
}

namespace {

class Signature {
public:
    void add(const std::string& part) {
        m_text += part;
        m_text += '\x1f';
    }
    void add(long long value) { add(std::to_string(value)); }
    void add(Rect r) { add(r.x), add(r.y), add(r.w), add(r.h); }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

}  // namespace

std::string still_layer_signature(const ChoiceGame& game) {
    Signature s;
    // A question and its feedback share the still picture.
    s.add(static_cast<int>(is_question_state(game.state()) ? GameState::PLAYING : game.state()));
    switch (game.state()) {
        case GameState::PLAYING:
        case GameState::FEEDBACK: {
            s.add(game.level_study_active()), s.add(game.study_index()), s.add(game.study_phase());
            s.add(game.board_rect()), s.add(game.prompt_rect());
            for (const Rect& r : game.option_rects()) s.add(r);
            const Trial& trial = game.current_trial();
            s.add(trial.prompt), s.add(trial.image), s.add(trial.study_text);
            for (const auto& text : trial.options) s.add(text);
            for (const auto& name : trial.images) s.add(name);
            for (const auto& name : trial.option_images) s.add(name);
            const LevelInfo info = game.level_info();
            s.add(info.level), s.add(info.question), s.add(info.total_questions), s.add(info.score);
            break;
        }
        case GameState::LEVEL_COMPLETE:
            for (const auto& line : game.summary_lines()) s.add(line);
            break;
        case GameState::GAME_COMPLETE:
            s.add(game.total_score()), s.add(game.total_trials());
            break;
        case GameState::LICENSE:
            s.add(game.license_scroll_offset());
            break;
        case GameState::MENU:
            if (const auto& failure = game.record_failure()) {
                s.add(platform::utf8_of(failure->file)), s.add(failure->reason());
            }
            break;
    }
    return s.take();
}

std::string moving_parts_signature(const ChoiceGame& game) {
    Signature s;
    if (!is_question_state(game.state())) return s.take();
    s.add(focus_ring_shows(game) ? game.keyboard_focus_index() : -1);
    s.add(game.feedback_timer() > 0);
    if (game.feedback_timer() > 0) {
        const Color colour = game.feedback_color();
        s.add(game.feedback_text());
        s.add(colour.r), s.add(colour.g), s.add(colour.b);
    }
    return s.take();
}

}  // namespace family
