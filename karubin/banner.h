// The console banner printed at start-up.
#pragma once

#include <ostream>

namespace karubin {

void print_banner(std::ostream& out);

}  // namespace karubin
