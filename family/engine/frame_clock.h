// Paces a frame loop to a number of frames per second.
#pragma once

#include <cstdint>

namespace family {

class FrameClock {
public:
    // Waits until the next frame is due so that no more than `fps` frames run per second.
    // Deadlines advance by exact fractions of a second; a loop that fell behind by more than a
    // frame starts a fresh schedule instead of rushing to catch up.
    void tick(int fps);

private:
    double m_next_deadline_ms = -1.0;
};

}  // namespace family
