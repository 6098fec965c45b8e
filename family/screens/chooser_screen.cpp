// The question who is playing: the heading, a large button per name, the page line and the
// buttons under the names.
#include "family/screens/screens.h"

namespace family {

void paint_chooser(const ChooserScreen& chooser, const EngineConfig& config,
                   ScreenRenderer& renderer) {
    renderer.draw_text_box(chooser.heading.rect, chooser.heading.text, chooser.heading.font_size,
                           chooser.heading.weight);
    if (!chooser.page_line.text.empty()) {
        renderer.draw_text_box(chooser.page_line.rect, chooser.page_line.text,
                               chooser.page_line.font_size, chooser.page_line.weight);
    }
    constexpr int INSET_X = 20;
    constexpr int INSET_Y = 10;
    for (const TextBox& name : chooser.names) {
        // The button around the name, drawn as the answers' buttons are.
        renderer.draw_panel(name.rect, config.colors.white, 18, 3);
        renderer.draw_text_box(name.rect.inflate(-2 * INSET_X, -2 * INSET_Y), name.text,
                               name.font_size, name.weight);
    }
    for (const LabelledButton& button : chooser.buttons) {
        renderer.draw_labelled_button(button.rect, button.label, button.font_size);
    }
}

}  // namespace family
