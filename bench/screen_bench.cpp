// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Frame pacing: the period PresentFrame keeps where the driver does not wait (dummy video),
// and while the window is inactive.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/screen/screen.h"

namespace {

void OpenScreen() {
    static bool open = false;
    if (!open) {
        runtime::PrepareSprites();
        runtime::OpenGameScreen(800, 600, 32, "bench");
        open = true;
    }
    runtime::SetFramePacing(true);
}

void PushFocus(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

void BM_PacedFrameActive(benchmark::State& state) {
    OpenScreen();
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
    for (auto _ : state) {
        runtime::PresentFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacedFrameActive)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PacedFrameInactive(benchmark::State& state) {
    OpenScreen();
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    runtime::PresentFrame();
    for (auto _ : state) {
        runtime::PresentFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
}
BENCHMARK(BM_PacedFrameInactive)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

int64_t Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// How far each end strays from an even 60 Hz grid placed at the median offset of all of
// them, sorted, in nanoseconds.
std::vector<double> GridStrays(const std::vector<int64_t>& ends) {
    std::vector<double> offsets;
    for (size_t k = 0; k < ends.size(); ++k) {
        offsets.push_back(static_cast<double>(ends[k] - ends[0]) -
                          static_cast<double>(k) * 1e9 / 60);
    }
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::vector<double> strays;
    for (const double offset : offsets) {
        strays.push_back(std::fabs(offset - median));
    }
    std::sort(strays.begin(), strays.end());
    return strays;
}

double P99Millis(const std::vector<double>& strays) {
    return strays[strays.size() * 99 / 100] / 1e6;
}

// The same grid kept by bare absolute-deadline sleeps and nothing else: how late this
// machine itself wakes a sleeper, the floor under pacing's figure.
std::vector<int64_t> BareSleepEnds(int32_t frames) {
    std::vector<int64_t> ends;
    int64_t deadline = Now(CLOCK_MONOTONIC);
    for (int32_t k = 0; k < frames; ++k) {
        deadline += 1000000000 / 60;
        const timespec at{static_cast<time_t>(deadline / 1000000000),
                          static_cast<long>(deadline % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ends.push_back(Now(CLOCK_MONOTONIC));
    }
    return ends;
}

// Pacing's own cost and steadiness: 300 paced frames with nothing to show (dummy video), the
// main thread's CPU time against the wall time, and how far each frame's end strays from an
// even 60 Hz grid; then the same for bare sleeps, measured in the same run.
void MeasurePacing() {
    OpenScreen();
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
    constexpr int32_t kFrames = 300;
    std::vector<int64_t> ends;
    const int64_t cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
    const int64_t wallStart = Now(CLOCK_MONOTONIC);
    for (int32_t k = 0; k < kFrames; ++k) {
        runtime::PresentFrame();
        ends.push_back(Now(CLOCK_MONOTONIC));
    }
    const double cpu = static_cast<double>(Now(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
    const double wall = static_cast<double>(Now(CLOCK_MONOTONIC) - wallStart);
    const std::vector<double> strays = GridStrays(ends);
    const double p99 = P99Millis(strays);
    const double share = 100 * cpu / wall;
    std::printf(
        "pacing, %d frames: %.1f fps, CPU %.3f %% of a core (target <= 0.2 %%: %s), "
        "frame ends off the 60 Hz grid p99 %.3f ms, max %.3f ms (target p99 <= 0.5 ms: %s)\n",
        kFrames, kFrames * 1e9 / wall, share, share <= 0.2 ? "met" : "MISSED", p99,
        strays.back() / 1e6, p99 <= 0.5 ? "met" : "MISSED");
    const std::vector<double> bare = GridStrays(BareSleepEnds(kFrames));
    std::printf(
        "  bare absolute-deadline sleeps on the same grid, no game: p99 %.3f ms, max %.3f ms "
        "(this machine's own wake-up floor)\n",
        P99Millis(bare), bare.back() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    MeasurePacing();
    return 0;
}
