// The browser program: settings (the fixed 1440 x 900 screen), the banner, then the game in the
// browser's frame loop with the page overlay.
#include <iostream>
#include <memory>

#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/game.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"
#include "platform/web/browser_frame_loop.h"

namespace karubin {

// The session log lives in the game's in-memory file system; the frame loop keeps a copy of it
// in the page's storage.
void run_web() {
    platform::run_browser_frame_loop(
        [] {
            family::EngineConfig config = engine_config();
            config.session_log_dir = "/session_logs";
            return std::make_unique<Game>(std::move(config));
        },
        "sorvel_58");
}

}  // namespace karubin

int main() {
    karubin::settings();
    platform::set_resource_base(karubin::game_resource_dir());
    karubin::print_banner(std::cout);
    karubin::run_web();
}
