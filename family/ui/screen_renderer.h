// The six screen operations the engine draws the non-play screens with. The canvas renderer
// implements them on the desktop; the browser overlay records them for the host page instead.
#pragma once

#include <string>
#include <vector>

#include "family/core/color.h"

namespace family {

class ScreenRenderer {
public:
    virtual ~ScreenRenderer() = default;

    virtual void draw_menu() = 0;
    virtual void draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) = 0;
    virtual void draw_feedback(const std::string& text, Color color) = 0;
    virtual void draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool is_last_level) = 0;
    virtual void draw_game_complete(const std::vector<std::string>& summary_lines) = 0;
    virtual void draw_license(int scroll_offset = 0) = 0;
};

}  // namespace family
