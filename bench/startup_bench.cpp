// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up time (program start to the first presented frame) and the peak memory of a
// headless run of the real frame loop. Each measurement runs in a fresh child process of this
// program, started from the repository folder that holds FIGURE.pref and the songs.
//   startup_bench                       start-up, 10 runs, and a 10 s memory run
//   VEXMOOR_MEMORY_RUN_SECONDS=300 ...  the memory run lasts that long instead
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "game/loop.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/input/input_events.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"
#include "runtime/screen/screen.h"

namespace {

using bench::ChildResult;
using bench::MonotonicNs;
using bench::Ms;
using bench::RunChild;

// SDL scancodes of the keys the scripted player uses.
constexpr int32_t kScancodeA = 4;
constexpr int32_t kScancodeD = 7;
constexpr int32_t kScancodeW = 26;
constexpr int32_t kScancodeEscape = 41;
constexpr int32_t kStartupRuns = 10;

void IgnoreMessage(const char*, const char*) {}

// Child: the program's start-up, its first iteration, and the present that shows the frame
// it drew (the next iteration's first step). Pacing is off: it only waits after presenting.
// Prints the clock at main, after StartUp and after the present.
int FirstFrameChild(int64_t atMain) {
    game::StartOptions options;
    options.framePacing = false;
    game::StartUp(options);
    const int64_t started = MonotonicNs();
    game::RunIteration();
    runtime::PresentFrame();
    const int64_t presented = MonotonicNs();
    std::printf("%lld %lld %lld\n", static_cast<long long>(atMain), static_cast<long long>(started),
                static_cast<long long>(presented));
    std::fflush(nullptr);
    std::_Exit(0);
}

// Child: the program as it runs (pacing on, spawner thread, songs) for `seconds` of wall time
// with a scripted player walking, jumping, aiming and firing; then Escape and the program's
// end. Prints the frames run.
int MemoryRunChild(int32_t seconds) {
    runtime::SetMessageHook(IgnoreMessage);
    game::StartOptions options;
    options.pauseBeforeMessage = false;
    game::StartUp(options);
    std::mt19937 random(5);
    const int64_t end = MonotonicNs() + static_cast<int64_t>(seconds) * 1000000000;
    int64_t frames = 0;
    int32_t shots = 0;
    int32_t pose = 0;
    while (MonotonicNs() < end && game::RunIteration()) {
        shots += pose == 0 && game::State.FiringPose == 1 ? 1 : 0;
        pose = game::State.FiringPose;
        const uint32_t roll = random() % 40;
        if (roll < 3) runtime::InputKeyEvent(roll == 0 ? kScancodeA : kScancodeD, true);
        if (roll == 3 || roll == 4)
            runtime::InputKeyEvent(roll == 3 ? kScancodeA : kScancodeD, false);
        if (roll == 5) runtime::InputKeyEvent(kScancodeW, true);
        if (roll == 6) runtime::InputKeyEvent(kScancodeW, false);
        if (roll == 7) runtime::InputMouseButton(1, true);
        if (roll == 8) runtime::InputMouseButton(1, false);
        // Aim at the height of the horde, left or right of the figure.
        if (roll == 9) {
            runtime::PlaceMouse(static_cast<int32_t>(random() % 800),
                                350 + static_cast<int32_t>(random() % 120));
        }
        if (roll > 30) {
            runtime::InputMouseMotion(static_cast<int32_t>(random() % 41) - 20,
                                      static_cast<int32_t>(random() % 21) - 10);
        }
        ++frames;
    }
    runtime::InputKeyEvent(kScancodeEscape, true);
    while (game::RunIteration()) {
    }
    const int32_t over = game::State.GameOver;
    game::ShutDown();
    std::printf("%lld %d %d %d\n", static_cast<long long>(frames), game::State.Kills, over, shots);
    std::fflush(nullptr);
    std::_Exit(0);
}

void MeasureStartup() {
    std::vector<double> total, toMain, startUp, firstFrame;
    for (int32_t run = 0; run < kStartupRuns; ++run) {
        const ChildResult child = RunChild("--first-frame");
        long long atMain = 0, started = 0, presented = 0;
        if (std::sscanf(child.output.c_str(), "%lld %lld %lld", &atMain, &started, &presented) !=
            3) {
            std::fprintf(stderr, "unexpected child output: %s\n", child.output.c_str());
            std::exit(1);
        }
        total.push_back(Ms(presented - child.spawnedAt));
        toMain.push_back(Ms(atMain - child.spawnedAt));
        startUp.push_back(Ms(started - atMain));
        firstFrame.push_back(Ms(presented - started));
    }
    const auto median = bench::Median;
    const auto minimum = [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    };
    std::printf(
        "start-up to first presented frame (%d runs, video driver %s): median %.1f ms, "
        "min %.1f ms\n",
        kStartupRuns, std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default",
        median(total), minimum(total));
    std::printf(
        "  of which exec to main %.1f ms, StartUp %.1f ms, first iteration and present "
        "%.1f ms (medians)\n",
        median(toMain), median(startUp), median(firstFrame));
}

void MeasureMemory() {
    const char* text = std::getenv("VEXMOOR_MEMORY_RUN_SECONDS");
    const int32_t seconds = text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 10;
    const ChildResult child = RunChild("--memory-run=" + std::to_string(seconds));
    long long frames = 0;
    int kills = 0;
    int over = 0;
    int shots = 0;
    std::sscanf(child.output.c_str(), "%lld %d %d %d", &frames, &kills, &over, &shots);
    std::printf(
        "peak memory of a %d s headless run (pacing on, spawner and songs): ru_maxrss "
        "%ld KiB (%.1f MiB); %lld frames, %d shots, %d kills, %s\n",
        seconds, child.usage.ru_maxrss, static_cast<double>(child.usage.ru_maxrss) / 1024.0, frames,
        shots, kills, over != 0 ? "ended in the game-over picture" : "still playing");
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t atMain = MonotonicNs();
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) {
        return FirstFrameChild(atMain);
    }
    if (argc > 1 && std::strncmp(argv[1], "--memory-run=", 13) == 0) {
        return MemoryRunChild(std::atoi(argv[1] + 13));
    }
    // The children start where an installed game starts: beside FIGURE.pref and SFX.
    std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path().parent_path());
    MeasureStartup();
    MeasureMemory();
    return 0;
}
