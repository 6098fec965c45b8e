// The colour quiz's settings.
#include "sibling_game/colour_quiz_settings.h"

#include <algorithm>

namespace colour_quiz {

family::EngineConfig engine_config(int screen_width, int screen_height,
                                   std::filesystem::path log_dir) {
    family::EngineConfig config;
    config.caption = "색깔 찾기";
    config.session_name = std::string(SESSION_NAME);
    config.option_columns = 2;
    config.screen_width = screen_width;
    config.screen_height = screen_height;
    config.fps = 60;
    config.feedback_duration = 90;
    const int medium = std::max(30, screen_height / 18);
    config.font_sizes = {medium * 4 / 3, medium, medium * 2 / 3};
    config.colors = {.white = {255, 255, 255},
                     .black = {34, 34, 40},
                     .dark_gray = {80, 80, 90},
                     .light_gray = {220, 220, 226},
                     .background = {246, 242, 232},
                     .panel = {255, 255, 255},
                     .panel_border = {150, 140, 120},
                     .success = {30, 120, 60},
                     .error = {170, 50, 40},
                     .accent = core::Color{20, 90, 170},
                     .header = {60, 50, 40},
                     .soft_blue = {222, 234, 248}};
    config.session_log_dir = std::move(log_dir);
    return config;
}

std::filesystem::path resource_dir() {
    return COLOUR_QUIZ_SOURCE_DIR;
}

}  // namespace colour_quiz
