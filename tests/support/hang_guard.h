// For tests of what must never hang: the call runs on a thread of its own, and the test waits
// for it to return as an event, with a limit far beyond any fair run, so that a call that hangs
// fails its test instead of holding up the whole run.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace test_support {

// The limit: long enough for the slowest machine and the sanitizers, never a speed target.
inline constexpr std::chrono::seconds HANG_GUARD{60};

// True when `work` returned within `limit`. A call still running then is left behind (the
// process may end with it), so whatever it refers to must be of no further use to the test.
template <class Work>
bool returns_within(Work work, std::chrono::seconds limit = HANG_GUARD) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([done, work = std::move(work)]() mutable {
        work();
        done->set_value();
    }).detach();
    return returned.wait_for(limit) == std::future_status::ready;
}

}  // namespace test_support
