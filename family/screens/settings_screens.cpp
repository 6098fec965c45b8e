// The desktop's settings screen and the question asked before it, over the menu; the players list
// in the settings' place.
#include "family/screens/screens.h"

namespace family {

namespace {

void paint_text(const PlacedText& text, ScreenRenderer& renderer) {
    if (text.text.empty()) return;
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

namespace {

void paint_players(const PlayersPartView& players, const EngineConfig& config,
                   ScreenRenderer& renderer) {
    for (std::size_t i = 0; i < players.names.size(); ++i) {
        const LabelledButton& name = players.names[i];
        if (players.chosen == static_cast<int>(i)) {
            renderer.draw_chosen_button(name.rect, name.label, name.font_size);
        } else {
            paint_button(name, renderer);
        }
    }
    for (const LabelledButton& action : players.actions) paint_button(action, renderer);
    paint_button(players.back, renderer);
    if (!players.dialog) return;
    const PlayersDialogView& dialog = *players.dialog;
    renderer.draw_panel(dialog.dialog, config.colors.white, 20, 4);
    paint_text(dialog.title, renderer);
    if (dialog.field) {
        renderer.draw_text_field(dialog.field->rect, dialog.field->text, dialog.field->composing,
                                 dialog.field->font_size);
    }
    paint_text(dialog.body, renderer);
    paint_button(dialog.yes, renderer);
    paint_button(dialog.no, renderer);
}

}  // namespace

void paint_settings(const SettingsScreenView& settings, const EngineConfig& config,
                    ScreenRenderer& renderer) {
    paint_text(settings.title, renderer);
    if (settings.players) {
        paint_text(settings.status, renderer);
        paint_players(*settings.players, config, renderer);
        return;
    }
    if (settings.players_entrance) paint_button(*settings.players_entrance, renderer);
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
