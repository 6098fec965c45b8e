// The settings record a game hands to the shared engine and its hosts: its three variant
// parameters, its screen and timing settings, its palette and font sizes and its log folder.
// Keeping them in one record lets the engine stay ignorant of any one game's constants.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/color.h"

namespace family {

class PlayerRecords;

// The colours the engine and its renderer draw with, by their palette names.
struct Palette {
    core::Color white;
    core::Color black;
    core::Color dark_gray;
    core::Color light_gray;
    core::Color background;
    core::Color panel;
    core::Color panel_border;
    core::Color success;
    core::Color error;
    std::optional<core::Color>
        accent;  // the focus ring; a palette without one gets the default blue
    core::Color header;
    core::Color soft_blue;
    friend bool operator==(const Palette&, const Palette&) = default;
};

inline constexpr core::Color DEFAULT_FOCUS_COLOR{59, 130, 246};

struct FontSizes {
    int large = 67;
    int medium = 49;
    int small = 34;
};

struct EngineConfig {
    // Variant parameters.
    std::string caption = "인지 훈련";
    std::string session_name = "choice_game";
    int option_columns = 2;

    // Screen, timing and counts, fixed once before the window opens.
    int screen_width = 1440;
    int screen_height = 900;
    int fps = 60;
    int feedback_duration = 72;

    FontSizes font_sizes;
    Palette colors;

    // Where the session log lives; empty means "session_logs" in the working folder. Games
    // pass their own folder (see default_log_dir()).
    std::filesystem::path session_log_dir;

    // Where the players' records are read from and their rows stored: the host's storage (the
    // desktop's RecordFiles in session_log_dir, the page's storage). A game needs one.
    std::shared_ptr<PlayerRecords> records;

    // The carer's settings file that the desktop's settings screen saves to; empty, the desktop
    // menu offers no settings screen (the browser build's page keeps its own settings).
    std::filesystem::path settings_file;

    // The seed of the questions' random source; nothing seeds it from the system's entropy, so
    // every run differs. Screenshots and tests fix it to repeat a run's questions.
    std::optional<std::uint64_t> question_seed;

    // Frames run as fast as they are asked for when false (tests drive frames themselves).
    bool pace_frames = true;
};

}  // namespace family
