// The game's guide at its scroll position.
#include "family/screens/screens.h"

namespace family {

void paint_guide(const GuideScreen& guide, ScreenRenderer& renderer) {
    renderer.draw_license(guide.scroll_offset);
}

}  // namespace family
