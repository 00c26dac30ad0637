// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The virtual clock behind SleepFor (virtual_clock.h).
#include "tests/support/virtual_clock.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "runtime/process/process_testing.h"

namespace harness {
namespace {

struct VirtualClock {
    std::mutex lock;
    std::condition_variable changed;
    int64_t now = 0;              // microseconds
    size_t sleepers = 0;          // threads expected to pause on the clock
    std::vector<int64_t> pauses;  // the end of each pause under way
};

VirtualClock clock;

// SleepFor on the virtual clock: waits until the clock has reached the pause's end.
void SleepOnTheClock(int32_t ms) {
    std::unique_lock<std::mutex> hold(clock.lock);
    const int64_t end = clock.now + int64_t{ms} * 1000;
    clock.pauses.push_back(end);
    clock.changed.notify_all();
    clock.changed.wait(hold, [end] { return clock.now >= end; });
    clock.pauses.erase(std::find(clock.pauses.begin(), clock.pauses.end(), end));
}

// Every sleeper pauses, and none of the pauses has ended.
bool Settled() {
    return clock.pauses.size() == clock.sleepers &&
           std::all_of(clock.pauses.begin(), clock.pauses.end(),
                       [](int64_t end) { return end > clock.now; });
}

}  // namespace

void UseVirtualClock(int32_t sleepers) {
    {
        const std::lock_guard<std::mutex> hold(clock.lock);
        clock.now = 0;
        clock.sleepers = static_cast<size_t>(sleepers);
    }
    runtime::SetSleepHook(SleepOnTheClock);
}

void AdvanceVirtualClock(int64_t micros) {
    std::unique_lock<std::mutex> hold(clock.lock);
    clock.now += micros;
    clock.changed.notify_all();
    clock.changed.wait(hold, Settled);
}

}  // namespace harness
