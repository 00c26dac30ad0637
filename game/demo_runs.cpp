// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The demo runs: recording around a normal game, and playback with its report.
#include "game/demo_runs.h"

#include <cstdio>
#include <string>

#include "game/demo.h"
#include "game/desktop.h"
#include "game/loop.h"
#include "runtime/process/process.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"
#include "runtime/text/text.h"

namespace game {
namespace {

constexpr int kExitDiverged = 1;
constexpr int kExitBadFile = 2;
constexpr int32_t kBackground = 30;  // the full-screen room every frame starts with
constexpr int32_t kFloorFrames = 300;

DemoMode ModeOf(CommandAction action) {
    switch (action) {
        case CommandAction::kVerify:
            return DemoMode::kVerify;
        case CommandAction::kTimedemo:
            return DemoMode::kTime;
        default:
            return DemoMode::kPlay;
    }
}

// Microseconds of the least a frame costs: one ClearFrame and one full-screen DrawSprite.
double FloorMicroseconds() {
    const int64_t start = runtime::SteadyMicroseconds();
    for (int32_t frame = 0; frame < kFloorFrames; ++frame) {
        runtime::ClearFrame(0);
        runtime::DrawSprite(kBackground, 0, 0);
    }
    return static_cast<double>(runtime::SteadyMicroseconds() - start) / kFloorFrames;
}

void PrintTimedemo(const std::string& file, const DemoResult& result, int64_t micros,
                   double floor) {
    const double seconds = static_cast<double>(micros) / 1e6;
    const double fps = seconds > 0 ? static_cast<double>(result.frames) / seconds : 0;
    const double perFrame = result.frames > 0 ? static_cast<double>(micros) / result.frames : 0;
    std::printf("timedemo %s: %llu frames in %.3f s = %.1f frames per second\n", file.c_str(),
                static_cast<unsigned long long>(result.frames), seconds, fps);
    std::printf(
        "frame floor (ClearFrame + full-screen DrawSprite): %.1f us; a demo frame "
        "%.1f us = %.2f x floor\n",
        floor, perFrame, floor > 0 ? perFrame / floor : 0);
}

// The lines a playback ends with, and its exit code.
int Report(const std::string& file, DemoMode mode, const DemoResult& result) {
    if (result.cutShort) {
        std::printf(
            "vexmoor: %s was cut short (no end mark): it ends with its last whole "
            "frame, frame %llu\n",
            file.c_str(), static_cast<unsigned long long>(result.recordedFrames));
    }
    if (!result.damage.empty()) {
        std::fprintf(stderr, "vexmoor: %s: %s\n", file.c_str(), result.damage.c_str());
        return kExitBadFile;
    }
    if (result.diverged) {
        std::fprintf(stderr, "vexmoor: %s: %s\n", file.c_str(), result.divergence.c_str());
        return kExitDiverged;
    }
    if (result.stoppedEarly) {
        std::printf("vexmoor: %s stopped at frame %llu of %llu\n", file.c_str(),
                    static_cast<unsigned long long>(result.frames),
                    static_cast<unsigned long long>(result.recordedFrames));
    } else if (mode != DemoMode::kTime) {
        std::printf("vexmoor: %s plays as recorded: %llu frames, %llu checksums matched\n",
                    file.c_str(), static_cast<unsigned long long>(result.frames),
                    static_cast<unsigned long long>(result.checked));
    }
    return 0;
}

}  // namespace

bool StartWithScreen(const StartOptions& options) {
    StartUp(options);
    if (const std::string failure = runtime::ScreenFailure(); !failure.empty()) {
        std::fprintf(stderr, "vexmoor: %s\n", failure.c_str());
        return false;
    }
    return true;
}

int PlayAndRecord(const CommandLine& line) {
    // The file first: a recording refused writes nothing at all, not even the settings.
    StartOptions recorded;
    std::string error;
    if (!BeginDemoRecording(line.demoFile, recorded, error)) {
        std::fprintf(stderr, "vexmoor: %s\n", error.c_str());
        return kExitBadFile;
    }
    StartOptions options = DesktopStartOptions(line);
    options.fixedSeed = recorded.fixedSeed;
    options.seed = recorded.seed;
    options.hooks = recorded.hooks;
    if (!StartWithScreen(options)) {
        EndDemoRecording(error);
        return 1;
    }
    while (RunIteration()) {
    }
    if (!EndDemoRecording(error)) {
        std::fprintf(stderr, "vexmoor: %s: %s\n", line.demoFile.c_str(), error.c_str());
    }
    ShutDown();
    return 0;
}

int RunDemo(const CommandLine& line) {
    const DemoMode mode = ModeOf(line.action);
    if (mode == DemoMode::kVerify || (mode == DemoMode::kTime && !runtime::DisplayNamed())) {
        runtime::UseHeadlessDrivers();
    }
    StartOptions options = mode == DemoMode::kPlay ? DesktopStartOptions(line) : StartOptions{};
    std::string error;
    if (!BeginDemoPlayback(line.demoFile, mode, options, error)) {
        std::fprintf(stderr, "vexmoor: %s\n", error.c_str());
        return kExitBadFile;
    }
    if (!StartWithScreen(options)) {
        EndDemoPlayback();
        return 1;
    }
    const int64_t start = runtime::SteadyMicroseconds();
    while (RunIteration() && DemoPlaybackGoesOn()) {
    }
    const int64_t micros = runtime::SteadyMicroseconds() - start;
    const double floor = mode == DemoMode::kTime ? FloorMicroseconds() : 0;
    const DemoResult result = EndDemoPlayback();
    ShutDown();
    if (result.programVersion != ProgramVersion()) {
        // The version is text from the file: no control character of it reaches the terminal.
        std::fprintf(stderr, "vexmoor: %s was recorded by vexmoor %s; this is %s\n",
                     line.demoFile.c_str(), runtime::PrintableText(result.programVersion).c_str(),
                     ProgramVersion());
    }
    if (mode == DemoMode::kTime) {
        PrintTimedemo(line.demoFile, result, micros, floor);
    }
    return Report(line.demoFile, mode, result);
}

}  // namespace game
