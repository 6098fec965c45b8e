// Local time through the session log's own clock reading, which every build has.
#include "report/local_clock.h"

#include <ctime>

#include "family/logging/log_file.h"

namespace karubin::report {

LocalDateTime local_now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    family::log_file::to_local_time(now, local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

}  // namespace karubin::report
