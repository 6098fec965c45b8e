// Paces a frame loop to a number of frames per second.
#pragma once

#include <functional>

namespace family {

class FrameClock {
public:
    // Milliseconds from SDL's high-resolution counter, or another source (tests).
    using NowFunction = std::function<double()>;
    FrameClock();
    explicit FrameClock(NowFunction now_ms) : m_now_ms(std::move(now_ms)) {}

    // Waits until the next frame is due so that no more than `fps` frames run per second.
    // Deadlines advance by exact fractions of a second; a loop that fell behind by more than a
    // frame starts a fresh schedule instead of rushing to catch up.
    void tick(int fps);

    // For a loop that something else calls back (the browser's animation frames): whether a
    // frame is due at `fps`, without waiting. Callbacks that come early, as on a display faster
    // than `fps`, are not due, so the game keeps its pace there; a callback up to a quarter
    // frame early still counts, so display jitter does not drop frames.
    bool frame_due(int fps);

private:
    NowFunction m_now_ms;
    double m_next_deadline_ms = -1.0;
};

}  // namespace family
