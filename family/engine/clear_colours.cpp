// The contrast ratio and the search for the nearest colour of the same hue that holds it.
#include "family/engine/clear_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace family {

namespace {

double channel_luminance(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relative_luminance(core::Color colour) {
    return 0.2126 * channel_luminance(colour.r) + 0.7152 * channel_luminance(colour.g) +
           0.0722 * channel_luminance(colour.b);
}

std::array<core::Color, 4> surfaces(const Palette& palette) {
    return {palette.white, palette.background, palette.panel, palette.soft_blue};
}

// `colour` mixed with `towards` by `share` (0 to 1); mixing with black or white keeps the hue.
core::Color mixed(core::Color colour, core::Color towards, double share) {
    auto mix = [share](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * share));
    };
    return {mix(colour.r, towards.r), mix(colour.g, towards.g), mix(colour.b, towards.b), colour.a};
}

// The least mix of `colour` towards black (on light surfaces) or white (on dark ones) that
// holds `ratio` against every surface; the whole way when none short of it does.
core::Color holding(const Palette& palette, core::Color colour, double ratio) {
    if (least_surface_contrast(palette, colour) >= ratio) return colour;
    double mean = 0;
    for (const core::Color surface : surfaces(palette)) mean += relative_luminance(surface) / 4;
    const core::Color towards = mean > 0.18 ? core::Color{0, 0, 0} : core::Color{255, 255, 255};
    constexpr int STEPS = 256;
    for (int step = 1; step < STEPS; ++step) {
        const core::Color candidate = mixed(colour, towards, static_cast<double>(step) / STEPS);
        if (least_surface_contrast(palette, candidate) >= ratio) return candidate;
    }
    return {towards.r, towards.g, towards.b, colour.a};
}

}  // namespace

double contrast_ratio(core::Color a, core::Color b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double least_surface_contrast(const Palette& palette, core::Color colour) {
    double least = 21;
    for (const core::Color surface : surfaces(palette)) {
        least = std::min(least, contrast_ratio(colour, surface));
    }
    return least;
}

Palette clearer_palette(const Palette& palette) {
    Palette clearer = palette;
    for (core::Color Palette::*text : {&Palette::black, &Palette::dark_gray, &Palette::header,
                                       &Palette::success, &Palette::error}) {
        clearer.*text = holding(palette, palette.*text, TEXT_CONTRAST);
    }
    clearer.panel_border = holding(palette, palette.panel_border, MARK_CONTRAST);
    clearer.accent = holding(palette, palette.accent.value_or(DEFAULT_FOCUS_COLOR), MARK_CONTRAST);
    return clearer;
}

}  // namespace family
