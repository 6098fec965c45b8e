// Test support for 카루빈's own engine: its settings at a chosen screen size, and whole frames run
// the way the desktop host runs them.
#pragma once

#include <filesystem>

#include "family/hosts/browser_host.h"
#include "family/hosts/desktop_host.h"
#include "family/logging/record_files.h"
#include "karubin/constants.h"
#include "tests/support/log_rows.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// The game's own settings at a chosen screen size (with the browser build's changes when `web`),
// logging into `log_dir`, unpaced.
inline family::EngineConfig test_config(const std::filesystem::path& log_dir, int width = 1440,
                                        int height = 900, bool web = false) {
    family::EngineConfig config = karubin::engine_config_for_screen({width, height});
    if (web) config = family::browser_engine_config(config);
    config.session_log_dir = log_dir;
    config.pace_frames = false;
    return family::with_record_files(std::move(config));
}

// One frame as the desktop loop runs it; false once the window was closed.
inline bool frame(family::DesktopHost& host) {
    return host.run_frame();
}

inline void frames(family::DesktopHost& host, int count) {
    for (int i = 0; i < count; ++i) frame(host);
}

}  // namespace test_support
