// The desktop program: settings first (they read the display), the banner, the carer's settings
// file, then the game; a line on standard error and a non-zero exit code only when it could not
// run, a line when its records would go where the system empties by itself, and a line for each
// thing in the settings file it did not understand.
#include <sstream>

#include "family/hosts/desktop_host.h"
#include "family/logging/record_files.h"
#include "family/logging/session_logger.h"
#include "family/settings/settings_file.h"
#include "karubin/banner.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/display_settings.h"
#include "karubin/entry_outcome.h"
#include "karubin/game_identity.h"
#include "karubin/resource_dir.h"
#include "platform/console_output.h"
#include "platform/install_layout.h"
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
    const std::filesystem::path settings_file = platform::user_settings_file(karubin::APP_FOLDER);
    const std::filesystem::path log_dir = karubin::session_log_dir();
    if (const auto warning =
            family::temporary_folder_warning({log_dir, settings_file.parent_path()})) {
        platform::write_console_error("카루빈: " + *warning + "\n");
    }
    const family::SettingsFileReading carer = family::read_settings_file(settings_file);
    for (const std::string& complaint : carer.complaints) {
        platform::write_console_error("카루빈: " + complaint + "\n");
    }
    const auto last_words = [](const family::DesktopEntryOutcome& outcome) {
        const karubin::EntryReport report = karubin::report_entry_outcome(outcome);
        if (!report.message.empty()) platform::write_console_error(report.message);
        return report.exit_code;
    };
    return last_words(family::run_desktop_entry(
        [&] {
            family::EngineConfig config = karubin::engine_config();
            config.session_log_dir = log_dir;
            config.settings_file = settings_file;
            config = family::with_record_files(std::move(config));
            auto game =
                std::make_unique<family::ChoiceGame>(std::move(config), karubin::game_content());
            game->apply_settings(carer.settings);
            return game;
        },
        last_words));
}
