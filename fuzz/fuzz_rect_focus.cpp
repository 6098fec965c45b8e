// Fuzzes focus movement on arbitrary rectangle lists, coordinates and sizes up to
// the int limits included: the result is always a valid index (0 for no rectangles), and it
// moves to the nearest rectangle on that side or stays in line when there is none.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "family/engine/focus_movement.h"

namespace {

[[noreturn]] void fail(const char* what, int result) {
    std::fprintf(stderr, "%s (result %d)\n", what, result);
    std::abort();
}

// A centre as the rectangle's own integer halves define it, without the int's range limit.
long long centre_x(const core::Rect& r) {
    return static_cast<long long>(r.x) + r.w / 2;
}
long long centre_y(const core::Rect& r) {
    return static_cast<long long>(r.y) + r.h / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    using family::FocusDirection;
    const FocusDirection direction = input.PickValueInArray(
        {FocusDirection::LEFT, FocusDirection::RIGHT, FocusDirection::UP, FocusDirection::DOWN});
    std::optional<int> current_index;
    if (input.ConsumeBool()) current_index = input.ConsumeIntegral<int>();
    std::vector<core::Rect> rects;
    while (input.remaining_bytes() > 0 && rects.size() < 64) {
        core::Rect r;
        r.x = input.ConsumeIntegral<int>();
        r.y = input.ConsumeIntegral<int>();
        r.w = input.ConsumeIntegral<int>();
        r.h = input.ConsumeIntegral<int>();
        rects.push_back(r);
    }

    const int result = family::move_rect_focus(rects, current_index, direction);
    const int count = static_cast<int>(rects.size());
    if (count == 0) {
        if (result != 0) fail("no rectangles but a non-zero index", result);
        return 0;
    }
    if (result < 0 || result >= count) fail("index outside the list", result);

    int current = current_index.value_or(0);
    if (current < 0 || current >= count) current = 0;
    const bool horizontal = direction == FocusDirection::LEFT || direction == FocusDirection::RIGHT;

    // Distance along the direction from the current centre; positive means "that way".
    const bool towards_lower = direction == FocusDirection::LEFT || direction == FocusDirection::UP;
    auto ahead = [&](const core::Rect& r) {
        const core::Rect& from = rects[static_cast<std::size_t>(current)];
        const long long along =
            horizontal ? centre_x(r) - centre_x(from) : centre_y(r) - centre_y(from);
        return towards_lower ? -along : along;
    };
    std::optional<long long> nearest;
    for (const core::Rect& r : rects) {
        const long long distance = ahead(r);
        if (distance > 0 && (!nearest || distance < *nearest)) nearest = distance;
    }
    const long long moved = ahead(rects[static_cast<std::size_t>(result)]);
    if (nearest && moved != *nearest) fail("not the nearest rectangle on that side", result);
    if (!nearest && moved != 0) fail("the focus wrapped around to the other side", result);
    return 0;
}
