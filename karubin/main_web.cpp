// The browser program: settings (the fixed 1440 x 900 screen), the banner, then the game in the
// browser's frame loop with the page overlay.
#include <iostream>
#include <memory>
#include <string>

#include "family/hosts/browser_host.h"
#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/display_settings.h"
#include "karubin/game_identity.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"

int main() {
    karubin::settings();
    platform::set_resource_base(karubin::game_resource_dir());
    karubin::print_banner(std::cout);
    family::run_browser_host(
        [](std::shared_ptr<family::PlayerRecords> records) {
            family::EngineConfig config = family::browser_engine_config(karubin::engine_config());
            config.records = std::move(records);
            return std::make_unique<family::ChoiceGame>(std::move(config), karubin::game_content());
        },
        std::string(karubin::PAGE_LOG_STORAGE_KEY));
}
