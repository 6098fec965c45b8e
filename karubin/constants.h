// The proverb game's settings: screen size for a display, timing and counts, the palette, the
// font sizes and the difficulty schedule. The display itself is read by the
// entry (display_settings.h), so this links no SDL.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "family/engine/engine_config.h"

namespace karubin {

struct ScreenSize {
    int width = 1440;
    int height = 900;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The window size for a display of the given size; nothing (the query failed) gives 1440 x 900.
ScreenSize screen_size_for_display(std::optional<ScreenSize> display);
family::FontSizes font_sizes_for_height(int screen_height);

inline constexpr int FPS = 60;
inline constexpr int FEEDBACK_DURATION = 72;
inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int TRIALS_PER_LEVEL = 5;
inline constexpr int OPTION_COUNT = 4;

extern const family::Palette COLORS;

struct LevelConfig {
    double literal_ratio = 0.0;
    double reverse_ratio = 0.0;
};
LevelConfig get_level_config(int level_index);

// Everything the engine needs from this game at a screen size, as its settings record.
family::EngineConfig engine_config_for_screen(ScreenSize screen);

}  // namespace karubin
