// Test support for the family's tests, which drive it through the sibling game 색깔 찾기: its
// settings at a chosen size, logging into a test's folder, unpaced. Nothing here needs SDL.
#pragma once

#include <filesystem>

#include "family/engine/choice_game.h"
#include "family/logging/record_files.h"
#include "sibling_game/colour_quiz_content.h"
#include "sibling_game/colour_quiz_settings.h"
#include "tests/support/log_rows.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// What the colour quiz's log file is called inside its log folder.
inline const char* const COLOUR_QUIZ_LOG = "colour_quiz_sessions.csv";

inline family::EngineConfig quiz_config(const std::filesystem::path& log_dir, int width = 1280,
                                        int height = 800) {
    family::EngineConfig config = colour_quiz::engine_config(width, height, log_dir);
    config.pace_frames = false;
    return family::with_record_files(std::move(config));
}

}  // namespace test_support
