// The desktop program: settings first (they read the display), the banner, then the game.
#include <sstream>

#include "family/engine/desktop_entry.h"
#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/game.h"
#include "karubin/resource_dir.h"
#include "platform/console_output.h"
#include "platform/resource_paths.h"

int main(int /*argc*/, char* /*argv*/[]) {
    karubin::settings();
    platform::set_resource_base(karubin::game_resource_dir());
    std::ostringstream banner;
    karubin::print_banner(banner);
    platform::write_console_text(banner.str());
    return family::run_desktop_entry([] { return std::make_unique<karubin::Game>(); });
}
