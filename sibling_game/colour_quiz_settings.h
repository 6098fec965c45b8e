// 색깔 찾기 (colour quiz): a second, small game of the family, built on the same engine and hosts
// as 카루빈 with content of its own. Its settings: a 2 x 2 board, its palette and its identity.
#pragma once

#include <filesystem>
#include <string_view>

#include "family/engine/engine_config.h"

namespace colour_quiz {

inline constexpr std::string_view SESSION_NAME = "colour_quiz";
// The folder of its settings file, apart from 카루빈's.
inline constexpr std::string_view APP_FOLDER = "colour_quiz";
inline constexpr int TOTAL_LEVELS = 3;
inline constexpr int TRIALS_PER_LEVEL = 4;

// The settings for a window of the given size; the log goes to `log_dir`.
family::EngineConfig engine_config(int screen_width, int screen_height,
                                   std::filesystem::path log_dir);

// The folder with the game's pictures (assets/icons inside it).
std::filesystem::path resource_dir();

}  // namespace colour_quiz
