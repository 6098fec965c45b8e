// The window's size from the usable area, and the scaled picture's place in a resized window.
#include "platform/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// The largest size of the picture's shape within `room_w` x `room_h`, never larger than the
// picture; widened so that no product overflows.
core::Rect shrink_to(int picture_w, int picture_h, int room_w, int room_h) {
    const std::int64_t pw = picture_w;
    const std::int64_t ph = picture_h;
    if (room_w >= picture_w && room_h >= picture_h) return {0, 0, picture_w, picture_h};
    // Width-bound when room_w / pw < room_h / ph.
    if (static_cast<std::int64_t>(room_w) * ph < static_cast<std::int64_t>(room_h) * pw) {
        return {0, 0, room_w, static_cast<int>(ph * room_w / pw)};
    }
    return {0, 0, static_cast<int>(pw * room_h / ph), room_h};
}

}  // namespace

core::Rect fit_window(int picture_w, int picture_h, core::Rect usable, FrameBorders frame) {
    const int room_w = usable.w - frame.left - frame.right;
    const int room_h = usable.h - frame.top - frame.bottom;
    if (usable.w <= 0 || usable.h <= 0 || room_w <= 0 || room_h <= 0) {
        return {usable.x + frame.left, usable.y + frame.top, picture_w, picture_h};
    }
    core::Rect size = shrink_to(picture_w, picture_h, room_w, room_h);
    size.x = usable.x + frame.left + (room_w - size.w) / 2;
    size.y = usable.y + frame.top + (room_h - size.h) / 2;
    return size;
}

core::Rect fit_picture(int picture_w, int picture_h, int window_w, int window_h) {
    if (picture_w <= 0 || picture_h <= 0 || window_w <= 0 || window_h <= 0) {
        return {0, 0, std::max(window_w, 0), std::max(window_h, 0)};
    }
    const std::int64_t pw = picture_w;
    const std::int64_t ph = picture_h;
    core::Rect shown;
    if (static_cast<std::int64_t>(window_w) * ph < static_cast<std::int64_t>(window_h) * pw) {
        shown.w = window_w;
        shown.h = std::max(1, static_cast<int>(ph * window_w / pw));
    } else {
        shown.w = std::max(1, static_cast<int>(pw * window_h / ph));
        shown.h = window_h;
    }
    shown.x = (window_w - shown.w) / 2;
    shown.y = (window_h - shown.h) / 2;
    return shown;
}

core::Point window_to_picture(core::Point position, core::Rect shown, int picture_w,
                              int picture_h) {
    if (shown.w <= 0 || shown.h <= 0) return position;
    const auto map = [](int at, int start, int length, int picture) {
        const std::int64_t offset = std::clamp<std::int64_t>(at - start, 0, length);
        return static_cast<int>(offset * picture / length);
    };
    return {map(position.x, shown.x, shown.w, picture_w),
            map(position.y, shown.y, shown.h, picture_h)};
}

}  // namespace platform
