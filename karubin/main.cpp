// The desktop program: settings first (they read the display), the banner, then the game; a
// line on standard error and a non-zero exit code only when it could not run.
#include <sstream>

#include "family/hosts/desktop_host.h"
#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/display_settings.h"
#include "karubin/entry_outcome.h"
#include "karubin/resource_dir.h"
#include "platform/console_output.h"
#include "platform/platform_info.h"
#include "platform/resource_paths.h"

// argc and argv are declared for SDL2main on Windows, which calls this with them.
int main(int /*argc*/, char* /*argv*/[]) {
    // Before the settings read the display's size: on Windows a process that is not yet
    // DPI-aware is told a scaled-down size.
    platform::setup_sdl_environment();
    karubin::settings();
    platform::set_resource_base(karubin::game_resource_dir());
    std::ostringstream banner;
    karubin::print_banner(banner);
    platform::write_console_text(banner.str());
    const auto last_words = [](const family::DesktopEntryOutcome& outcome) {
        const karubin::EntryReport report = karubin::report_entry_outcome(outcome);
        if (!report.message.empty()) platform::write_console_error(report.message);
        return report.exit_code;
    };
    return last_words(family::run_desktop_entry(
        [] {
            family::EngineConfig config = karubin::engine_config();
            config.session_log_dir = karubin::session_log_dir();
            return std::make_unique<family::ChoiceGame>(std::move(config), karubin::game_content());
        },
        last_words));
}
