// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Prints how late the pacing's sleep wakes: SleepUntil to deadlines a frame apart, then the
// lateness of each wake-up (median, 99th percentile, largest) in microseconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/platform/platform.h"

int main(int argc, char** argv) {
    const int wakes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    constexpr int64_t kFrameNanos = 1000000000 / 60;
    runtime::platform::UseFineTimers();
    std::vector<int64_t> late;
    int64_t deadline = runtime::platform::MonotonicNanos();
    for (int i = 0; i < wakes; ++i) {
        deadline += kFrameNanos;
        runtime::platform::SleepUntil(deadline);
        late.push_back(runtime::platform::MonotonicNanos() - deadline);
    }
    std::sort(late.begin(), late.end());
    const auto micros = [&](size_t at) { return static_cast<double>(late[at]) / 1000.0; };
    std::printf("sleep lateness over %d wakes: median %.1f us, p99 %.1f us, max %.1f us\n", wakes,
                micros(late.size() / 2), micros(late.size() * 99 / 100), micros(late.size() - 1));
    return 0;
}
