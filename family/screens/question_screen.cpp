// A question: the top bar, the board with its prompt (text, one picture or a row of pictures),
// then the answer buttons, or in the question's study phase the study panel instead.
#include <algorithm>

#include "family/screens/screens.h"

namespace family {

namespace {

void draw_image_row(ScreenRenderer& renderer, core::Rect board,
                    const std::vector<std::string>& images) {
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

void draw_single_image(const QuestionScreen& question, ScreenRenderer& renderer) {
    const core::Rect board = question.board;
    const std::string& image = question.images.front();
    const int max_size = std::min(300, board.h - 24);
    if (auto picture = renderer.picture_size(image, max_size)) {
        const core::Rect place =
            core::Rect::with_center(board.centerx(), board.centery(), picture->w, picture->h);
        renderer.draw_picture(image, max_size, place.x, place.y);
    } else {
        renderer.draw_missing_picture(question.prompt_rect, question.prompt);
    }
}

void draw_picture_button(const OptionBox& box, core::Color fill, ScreenRenderer& renderer) {
    renderer.draw_panel(box.rect, fill, 18, 3);
    if (box.image.empty()) return;
    const int max_size = std::min(box.rect.w, box.rect.h) - 16;
    if (auto picture = renderer.picture_size(box.image, max_size)) {
        const core::Rect place =
            core::Rect::with_center(box.rect.centerx(), box.rect.centery(), picture->w, picture->h);
        renderer.draw_picture(box.image, max_size, place.x, place.y);
    }
}

}  // namespace

void paint_question(const QuestionScreen& question, const EngineConfig& config,
                    ScreenRenderer& renderer) {
    paint_top_bar(question.top_bar, question.stop, question.listen, renderer);
    renderer.draw_panel(question.board, config.colors.white, 24, 2);

    switch (question.prompt_look) {
        case PromptLook::PICTURE_ROW:
            draw_image_row(renderer, question.board, question.images);
            break;
        case PromptLook::PICTURE:
            draw_single_image(question, renderer);
            break;
        case PromptLook::TEXT:
            renderer.draw_prompt(question.prompt_rect, question.prompt);
            break;
    }

    if (question.study_panel) {
        renderer.draw_panel(*question.study_panel, config.colors.soft_blue, 18, 2);
        for (const TextBox& box : question.study_texts) {
            renderer.draw_text_box(box.rect, box.text, box.font_size, box.weight);
        }
        paint_listen_control(question.listen, renderer);
        paint_stop_control(question.stop, renderer);
        return;
    }

    for (const OptionBox& box : question.options) {
        if (box.look == BoxLook::PICTURE) {
            draw_picture_button(box, config.colors.white, renderer);
        } else {
            renderer.draw_answer_button(box.rect, box.text);
        }
        if (box.mark != AnswerMark::NONE) {
            renderer.draw_answer_mark(box.rect, box.mark == AnswerMark::RIGHT);
        }
    }
    paint_listen_control(question.listen, renderer);
    paint_stop_control(question.stop, renderer);
}

void paint_top_bar(const TopBar& bar, const std::optional<StopControl>& stop,
                   const std::optional<ListenControl>& listen, ScreenRenderer& renderer) {
    if (listen || stop) {
        // "듣기" lies left of the stop button, so the right lines end beside it.
        renderer.draw_top_bar_beside(bar.left_lines, bar.center_line, bar.right_lines,
                                     listen ? listen->button : stop->button);
    } else {
        renderer.draw_top_bar(bar.left_lines, bar.center_line, bar.right_lines);
    }
}

void paint_listen_control(const std::optional<ListenControl>& listen, ScreenRenderer& renderer) {
    if (listen) renderer.draw_listen_button(listen->button, listen->label);
}

void paint_stop_control(const std::optional<StopControl>& stop, ScreenRenderer& renderer) {
    if (!stop) return;
    renderer.draw_stop_button(stop->button, stop->label);
    if (const auto& confirm = stop->confirm) {
        renderer.draw_stop_confirm(confirm->panel, confirm->question, confirm->body,
                                   confirm->stop_button, confirm->stop_label, confirm->keep_button,
                                   confirm->keep_label);
    }
}

}  // namespace family
