// The browser build's settings, kept apart from the browser host so that native tests use them.
#include <algorithm>

#include "family/hosts/browser_host.h"

namespace family {

EngineConfig browser_engine_config(EngineConfig config) {
    config.feedback_duration = std::min(config.feedback_duration, config.fps);
    config.session_log_dir = "/session_logs";
    return config;
}

}  // namespace family
