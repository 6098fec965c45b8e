// Fitting the game's picture to the desktop: the window's size and place in the display's usable
// area (taskbars and panels left out, the window's frame counted in), and where the picture
// shows, scaled, in a window of any other size. Pure arithmetic, so that tests can table it.
#pragma once

#include "core/rect.h"

namespace platform {

// The thickness of the frame a window manager puts around a window's drawing area.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The window's drawing area, in desktop coordinates, for a picture of `picture_w` x `picture_h`:
// the picture's own size where it fits inside `usable` with its frame, else the picture's shape
// shrunk until it does; centred in the usable area, frame included. An empty usable area (the
// display could not tell) gives the picture's size at `usable`'s corner.
core::Rect fit_window(int picture_w, int picture_h, core::Rect usable, FrameBorders frame);

// Where a picture of `picture_w` x `picture_h` is shown in a window of `window_w` x `window_h`:
// scaled to fit its shape, centred, bars on the two sides left over.
core::Rect fit_picture(int picture_w, int picture_h, int window_w, int window_h);

// A window position as a position on the picture shown at `shown`: the bars clamp to the
// picture's edges (or one past its last pixel on the right and bottom, where nothing lies).
core::Point window_to_picture(core::Point position, core::Rect shown, int picture_w, int picture_h);

}  // namespace platform
