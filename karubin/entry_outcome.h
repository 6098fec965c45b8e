// What the desktop program tells the player when it could not run, and its exit code.
#pragma once

#include <string>

#include "family/hosts/desktop_host.h"

namespace karubin {

inline constexpr int EXIT_NO_WINDOW = 1;
inline constexpr int EXIT_FAILED = 2;

struct EntryReport {
    int exit_code = 0;
    std::string message;  // one Korean line for standard error; empty for a normal end
};

// 0 and no message for a normal end; otherwise EXIT_NO_WINDOW or EXIT_FAILED with a line that
// says what happened and SDL's or the error's own reason.
EntryReport report_entry_outcome(const family::DesktopEntryOutcome& outcome);

}  // namespace karubin
