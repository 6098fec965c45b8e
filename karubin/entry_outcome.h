// What the desktop program tells the player when it could not run, and its exit code.
#pragma once

#include <ostream>

#include "family/hosts/desktop_host.h"

namespace karubin {

inline constexpr int EXIT_NO_WINDOW = 1;
inline constexpr int EXIT_FAILED = 2;

// Nothing and 0 for a normal end; otherwise one Korean line on `err` with the reason, and
// EXIT_NO_WINDOW or EXIT_FAILED.
int report_entry_outcome(const family::DesktopEntryOutcome& outcome, std::ostream& err);

}  // namespace karubin
