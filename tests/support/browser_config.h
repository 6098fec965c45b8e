// A game's settings with the browser build's changes, except that the log stays in the folder
// the test gave: the browser's own log folder (/session_logs) is a real folder on this machine.
#pragma once

#include "family/hosts/browser_host.h"

namespace test_support {

inline family::EngineConfig browser_config(family::EngineConfig config) {
    const std::filesystem::path log_dir = config.session_log_dir;
    config = family::browser_engine_config(std::move(config));
    config.session_log_dir = log_dir;
    return config;
}

}  // namespace test_support
