// The dispatch from a frame description to its screen's painter, and the moving parts.
#include "family/screens/frame_painter.h"

#include <variant>

#include "family/screens/screens.h"

namespace family {

namespace {

// Overloaded lambdas for std::visit.
template <class... Painters>
struct Each : Painters... {
    using Painters::operator()...;
};
template <class... Painters>
Each(Painters...) -> Each<Painters...>;

}  // namespace

void paint_frame(const FrameDescription& frame, const EngineConfig& config,
                 ScreenRenderer& renderer) {
    paint_still_layer(frame, config, renderer);
    paint_moving_parts(frame, renderer);
}

void paint_still_layer(const FrameDescription& frame, const EngineConfig& config,
                       ScreenRenderer& renderer) {
    renderer.clear_screen();
    std::visit(
        Each{
            [&](const MenuScreen& menu) { paint_menu(menu, renderer); },
            [&](const QuestionScreen& question) { paint_question(question, config, renderer); },
            [&](const StudyScreenView& study) { paint_study_screen(study, config, renderer); },
            [&](const LevelCompleteScreen& summary) { paint_level_complete(summary, renderer); },
            [&](const GameCompleteScreen& summary) { paint_game_complete(summary, renderer); },
            [&](const GuideScreen& guide) { paint_guide(guide, renderer); },
            [&](const SettingsConfirmScreen& confirm) {
                paint_settings_confirm(confirm, config, renderer);
            },
            [&](const SettingsScreenView& settings) { paint_settings(settings, config, renderer); },
            [&](const ChooserScreen& chooser) { paint_chooser(chooser, config, renderer); }},
        frame.screen);
}

void paint_moving_parts(const FrameDescription& frame, ScreenRenderer& renderer) {
    const MovingParts& moving = frame.moving;
    // A ring around "다음" lies on the message's box, so it is drawn after it.
    const bool ring_on_top = moving.next_button.has_value();
    if (moving.focus_ring && !ring_on_top) renderer.draw_focus_ring(*moving.focus_ring);
    if (const auto& message = moving.message) {
        if (message->fitted_in) {
            renderer.draw_fitted_feedback(message->text, message->color, message->over,
                                          *message->fitted_in);
        } else {
            renderer.draw_feedback(message->text, message->color, message->over);
        }
    }
    if (moving.next_button) {
        renderer.draw_next_button(moving.next_button->rect, moving.next_button->label);
    }
    if (moving.focus_ring && ring_on_top) renderer.draw_focus_ring(*moving.focus_ring);
}

}  // namespace family
