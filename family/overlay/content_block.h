// A text box the host page lays over the canvas in the browser build.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/color.h"

namespace family {

// Keys are written in declaration order; colours are already "#rrggbb" text.
struct ContentBlock {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;
    int fontSize = 0;
    int fontWeight = 800;
    std::string color;
    int paddingX = 0;
    int paddingY = 0;
    double lineHeight = 1.25;
    std::optional<std::string> bgColor;
    std::optional<std::string> borderColor;
    friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

// "#rrggbb" in lower-case hexadecimal; alpha is dropped. A colour already written as text
// comes back unchanged.
std::string css_color(core::Color value);
std::string css_color(std::string_view value);

}  // namespace family
