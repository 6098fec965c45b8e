// The start menu, with the carer's notice under its title when a row could not be written.
#include "family/screens/screens.h"

namespace family {

void paint_menu(const MenuScreen& menu, ScreenRenderer& renderer) {
    renderer.draw_menu();
    if (menu.notice) renderer.draw_notice(menu.notice->heading, menu.notice->lines);
}

}  // namespace family
