// The colour quiz as a desktop program: a 1280 x 800 window, logs in ./session_logs, the carer's
// settings in the user's settings folder under its own name.
#include "family/hosts/desktop_host.h"
#include "family/logging/record_files.h"
#include "family/logging/session_logger.h"
#include "family/settings/settings_file.h"
#include "platform/console_output.h"
#include "platform/install_layout.h"
#include "platform/resource_paths.h"
#include "sibling_game/colour_quiz_content.h"
#include "sibling_game/colour_quiz_settings.h"

int main() {
    platform::set_resource_base(colour_quiz::resource_dir());
    const std::filesystem::path settings_file =
        platform::user_settings_file(colour_quiz::APP_FOLDER);
    const std::filesystem::path log_dir = "session_logs";
    if (const auto warning =
            family::temporary_folder_warning({log_dir, settings_file.parent_path()})) {
        platform::write_console_error("색깔 찾기: " + *warning + "\n");
    }
    const family::SettingsFileReading carer = family::read_settings_file(settings_file);
    for (const std::string& complaint : carer.complaints) {
        platform::write_console_error("색깔 찾기: " + complaint + "\n");
    }
    const family::DesktopEntryOutcome outcome = family::run_desktop_entry([&] {
        family::EngineConfig config = colour_quiz::engine_config(1280, 800, log_dir);
        config.settings_file = settings_file;
        config = family::with_record_files(std::move(config));
        auto game =
            std::make_unique<family::ChoiceGame>(std::move(config), colour_quiz::game_content());
        game->apply_settings(carer.settings);
        return game;
    });
    // A row that could not be written is a failure too.
    return outcome.ending == family::DesktopEntryOutcome::Ending::CLOSED && !outcome.record_failure
               ? 0
               : 1;
}
