// The machine's local wall-clock time, the moment a report says it was made.
#pragma once

#include "report/local_date_time.h"

namespace karubin::report {

// Now, in the local time zone (in a browser, the browser's own zone).
LocalDateTime local_now();

}  // namespace karubin::report
