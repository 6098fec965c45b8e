// The desktop's settings screen and the question asked before it, over the menu.
#include "family/screens/screens.h"

namespace family {

namespace {

void paint_text(const PlacedText& text, ScreenRenderer& renderer) {
    renderer.draw_placed_text(text.rect, text.text, text.font_size, text.color, text.centred);
}

void paint_button(const LabelledButton& button, ScreenRenderer& renderer) {
    renderer.draw_labelled_button(button.rect, button.label, button.font_size);
}

}  // namespace

void paint_settings_confirm(const SettingsConfirmScreen& confirm, const EngineConfig& config,
                            ScreenRenderer& renderer) {
    paint_menu(confirm.menu, renderer);
    // A thicker frame than the rows': the dialog stands over the menu.
    renderer.draw_panel(confirm.dialog, config.colors.white, 20, 4);
    paint_text(confirm.title, renderer);
    paint_text(confirm.body, renderer);
    paint_button(confirm.open, renderer);
    paint_button(confirm.back, renderer);
}

void paint_settings(const SettingsScreenView& settings, const EngineConfig& config,
                    ScreenRenderer& renderer) {
    paint_text(settings.title, renderer);
    for (const SettingsRowView& row : settings.rows) {
        renderer.draw_panel(row.panel, config.colors.white, 16, 2);
        paint_text(row.label, renderer);
        paint_text(row.explanation, renderer);
        paint_button(row.choice, renderer);
    }
    paint_text(settings.status, renderer);
    paint_button(settings.save, renderer);
    paint_button(settings.cancel, renderer);
}

}  // namespace family
