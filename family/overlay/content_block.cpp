// Colours as the page's CSS reads them.
#include "family/overlay/content_block.h"

#include <cstdio>

namespace family {

std::string css_color(core::Color value) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", value.r, value.g, value.b);
    return text;
}

std::string css_color(std::string_view value) {
    return std::string(value);
}

}  // namespace family
