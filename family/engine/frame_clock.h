// Paces a frame loop to a number of frames per second.
#pragma once

#include <cstdint>

namespace family {

class FrameClock {
public:
    // Waits as long as needed so that no more than `fps` frames run per second.
    void tick(int fps);

private:
    std::uint64_t m_last_tick_ms = 0;
};

}  // namespace family
