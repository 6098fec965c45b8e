// Clearer colours for players who see contrast poorly: a game's own palette with each text,
// border and focus colour darkened (or, on dark surfaces, lightened) in its own hue until it
// stands out enough from every surface it is drawn on.
#pragma once

#include "core/color.h"
#include "family/engine/engine_config.h"

namespace family {

// The least contrast ratios asked of text and of the focus ring and borders.
inline constexpr double TEXT_CONTRAST = 4.5;
inline constexpr double MARK_CONTRAST = 3.0;

// The contrast ratio of two opaque colours as WCAG 2 defines it, from 1 to 21.
double contrast_ratio(core::Color a, core::Color b);

// The least ratio of `colour` against any of the palette's surfaces: white panels and buttons,
// the background, the panel colour and the study panel.
double least_surface_contrast(const Palette& palette, core::Color colour);

// `palette` with black, dark_gray, header, success and error at TEXT_CONTRAST at least against
// every surface, and panel_border and the focus ring (given even where the palette has none) at
// MARK_CONTRAST. A colour that already holds its ratio stays as it is.
Palette clearer_palette(const Palette& palette);

}  // namespace family
