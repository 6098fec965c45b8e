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
        Each{[&](const MenuScreen& menu) { paint_menu(menu, renderer); },
             [&](const QuestionScreen& question) { paint_question(question, config, renderer); },
             [&](const StudyScreenView& study) { paint_study_screen(study, config, renderer); },
             [&](const LevelCompleteScreen& summary) { paint_level_complete(summary, renderer); },
             [&](const GameCompleteScreen& summary) { paint_game_complete(summary, renderer); },
             [&](const GuideScreen& guide) { paint_guide(guide, renderer); },
             [&](const SettingsConfirmScreen& confirm) {
                 paint_settings_confirm(confirm, config, renderer);
             },
             [&](const SettingsScreenView& settings) {
                 paint_settings(settings, config, renderer);
             }},
        frame.screen);
}

void paint_moving_parts(const FrameDescription& frame, ScreenRenderer& renderer) {
    if (frame.moving.focus_ring) renderer.draw_focus_ring(*frame.moving.focus_ring);
    if (frame.moving.message) {
        renderer.draw_feedback(frame.moving.message->text, frame.moving.message->color,
                               frame.moving.message->over);
    }
}

}  // namespace family
