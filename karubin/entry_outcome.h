// What the desktop program tells the player when it could not run, and its exit code.
#pragma once

#include <string>

#include "family/hosts/desktop_host.h"

namespace karubin {

inline constexpr int EXIT_NO_WINDOW = 1;
inline constexpr int EXIT_FAILED = 2;
// A row could not be written; it wins over the codes above and below, as the record matters
// most to whoever reads the code.
inline constexpr int EXIT_RECORD_NOT_SAVED = 3;
inline constexpr int EXIT_DISPLAY_LOST = 4;

struct EntryReport {
    int exit_code = 0;
    // Korean lines for standard error: how the run ended when not by a close, then the row
    // that could not be written, one line each; empty for a normal end.
    std::string message;
};

// 0 and no message for a normal end with every row written; otherwise the exit code above
// with a line that says what happened and SDL's or the error's own reason, and a line naming
// the log file and why its row is missing.
EntryReport report_entry_outcome(const family::DesktopEntryOutcome& outcome);

}  // namespace karubin
