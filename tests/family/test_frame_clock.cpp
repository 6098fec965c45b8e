// The frame clock's pacing of a loop that the browser calls back, with a clock the test moves.
#include <gtest/gtest.h>

#include "family/hosts/frame_clock.h"

namespace {

// Calls frame_due at the given callback times and counts the frames that ran.
int frames_run(const std::vector<double>& callback_times) {
    double now = 0.0;
    family::FrameClock clock([&now] { return now; });
    int ran = 0;
    for (double t : callback_times) {
        now = t;
        ran += clock.frame_due(60);
    }
    return ran;
}

std::vector<double> every(double interval_ms, int count, double jitter_ms = 0.0) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(1000.0 + i * interval_ms + ((i % 2) ? jitter_ms : -jitter_ms));
    }
    return times;
}

TEST(FrameClockTest, KeepsSixtyFramesASecondOnFasterAndJitteryDisplays) {
    EXPECT_EQ(frames_run(every(1000.0 / 60, 600)), 600);         // a 60 Hz display
    EXPECT_EQ(frames_run(every(1000.0 / 60, 600, 2.0)), 600);    // with 2 ms of jitter
    EXPECT_EQ(frames_run(every(1000.0 / 120, 1200)), 600);       // a 120 Hz display
    EXPECT_NEAR(frames_run(every(1000.0 / 144, 1440)), 600, 2);  // a 144 Hz display
}

TEST(FrameClockTest, AStallStartsAFreshScheduleInsteadOfRushing) {
    // Frames at 60 Hz, a two-second stall, then 60 Hz again: no burst of catch-up frames.
    std::vector<double> times = every(1000.0 / 60, 60);
    for (double t : every(1000.0 / 60, 60)) times.push_back(t + 3000.0);
    EXPECT_EQ(frames_run(times), 120);
    std::vector<double> burst = {1000.0, 4000.0, 4001.0, 4002.0, 4003.0};
    EXPECT_EQ(frames_run(burst), 2);
}

}  // namespace
