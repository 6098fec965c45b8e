// The start menu, with the carer's notice under its title when a row could not be written, the
// line offering to go on at the level reached when the carer asked for it and, on the desktop,
// the way into the carer's settings in its corner.
#include "family/screens/screens.h"

namespace family {

void paint_menu(const MenuScreen& menu, ScreenRenderer& renderer) {
    renderer.draw_menu();
    if (menu.resume) renderer.draw_resume_line(menu.resume->line, menu.resume->area);
    if (menu.notice) renderer.draw_notice(menu.notice->heading, menu.notice->lines);
    if (const auto& entrance = menu.settings_entrance) {
        renderer.draw_labelled_button(entrance->rect, entrance->label, entrance->font_size);
    }
}

}  // namespace family
