// An RGB colour with an optional alpha, as the palette and the drawing helpers use it.
#pragma once

#include <cstdint>

namespace core {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace core
