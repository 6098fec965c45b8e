// Frame pacing with SDL's high-resolution counter.
#include "family/hosts/frame_clock.h"

#include <SDL.h>

namespace family {

namespace {
double now_ms() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

FrameClock::FrameClock() : m_now_ms(now_ms) {}

void FrameClock::tick(int fps) {
    if (fps <= 0) return;
    const double frame_ms = 1000.0 / fps;
    double now = m_now_ms();
    if (m_next_deadline_ms < 0.0 || now > m_next_deadline_ms + frame_ms) {
        m_next_deadline_ms = now + frame_ms;
        return;
    }
    while (now < m_next_deadline_ms) {
        const double wait = m_next_deadline_ms - now;
        SDL_Delay(wait >= 2.0 ? static_cast<Uint32>(wait - 1.0) : 1u);
        now = m_now_ms();
    }
    m_next_deadline_ms += frame_ms;
}

bool FrameClock::frame_due(int fps) {
    if (fps <= 0) return true;
    const double frame_ms = 1000.0 / fps;
    const double now = m_now_ms();
    if (m_next_deadline_ms < 0.0 || now > m_next_deadline_ms + frame_ms) {
        m_next_deadline_ms = now + frame_ms;
        return true;
    }
    if (now + frame_ms / 4.0 < m_next_deadline_ms) return false;
    m_next_deadline_ms += frame_ms;
    return true;
}

}  // namespace family
