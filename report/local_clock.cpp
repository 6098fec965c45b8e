// Local time through localtime_r, which the C library and Emscripten's runtime both provide.
#include "report/local_clock.h"

#include <ctime>

namespace karubin::report {

LocalDateTime local_now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

}  // namespace karubin::report
