// The desktop program: settings first (they read the display), the banner, then the game; a
// line on stderr and a non-zero exit code only when it could not run.
#include <iostream>

#include "family/hosts/desktop_host.h"
#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/entry_outcome.h"
#include "karubin/game.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"

int main() {
    karubin::settings();
    platform::set_resource_base(karubin::game_resource_dir());
    karubin::print_banner(std::cout);
    const family::DesktopEntryOutcome outcome = family::run_desktop_entry([] {
        family::EngineConfig config = karubin::engine_config();
        config.session_log_dir = karubin::session_log_dir();
        return std::make_unique<karubin::Game>(std::move(config));
    });
    return karubin::report_entry_outcome(outcome, std::cerr);
}
