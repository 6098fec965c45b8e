// The colour quiz as a desktop program: a 1280 x 800 window, logs in ./session_logs.
#include "family/hosts/desktop_host.h"
#include "platform/resource_paths.h"
#include "sibling_game/colour_quiz_content.h"
#include "sibling_game/colour_quiz_settings.h"

int main() {
    platform::set_resource_base(colour_quiz::resource_dir());
    const family::DesktopEntryOutcome outcome = family::run_desktop_entry([] {
        return std::make_unique<family::ChoiceGame>(
            colour_quiz::engine_config(1280, 800, "session_logs"), colour_quiz::game_content());
    });
    // A row that could not be written is a failure too.
    return outcome.ending == family::DesktopEntryOutcome::Ending::CLOSED && !outcome.record_failure
               ? 0
               : 1;
}
