// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Process services: the RANROT random generator, pauses, worker threads, message boxes.
#include "runtime/process/process.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/platform/platform.h"
#include "runtime/process/process_testing.h"
#include "runtime/report/report.h"
#include "runtime/text/text.h"

namespace runtime {
namespace {

constexpr int32_t kPairs = 17;
constexpr uint32_t kSeedMultiplier = 2891336453u;  // 0xAC564B05
constexpr int32_t kDiscardedSteps = 31;

struct Worker {
    std::shared_ptr<std::atomic<bool>> finished;
    int32_t number;
};

struct ProcessState {
    std::mutex randomLock;
    std::array<uint32_t, kPairs> first{};
    std::array<uint32_t, kPairs> second{};
    int32_t p1 = 0;
    int32_t p2 = 0;
    bool seeded = false;
    uint64_t steps = 0;  // steps taken since the last seeding
    std::atomic<RandomStepHook> stepHook{nullptr};

    std::mutex workerLock;
    std::vector<Worker> workers;
    int32_t nextWorkerNumber = 1;

    std::atomic<MessageHook> messageHook{nullptr};
    std::atomic<SleepHook> sleepHook{nullptr};  // a test's own clock (process_testing.h)
};

ProcessState process;
// A worker that cannot start leaves its work undone (the horde never grows): said once.
OnceReport workerFailure;

// The worker number of the thread running this code; 0 outside workers.
thread_local int32_t currentWorker = 0;

uint32_t RotateLeft(uint32_t value, int32_t bits) {
    return (value << bits) | (value >> (32 - bits));
}

int32_t PreviousPair(int32_t index) { return index == 0 ? kPairs - 1 : index - 1; }

// One generator step; returns z (the high word) and y (the low word) of the 64-bit value.
void GeneratorStep(uint32_t& z, uint32_t& y) {
    const size_t p1 = static_cast<size_t>(process.p1);
    const size_t p2 = static_cast<size_t>(process.p2);
    z = RotateLeft(process.first[p1], 19) + process.first[p2];
    y = RotateLeft(process.second[p1], 27) + process.second[p2];
    process.first[p1] = y;
    process.second[p1] = z;
    process.p1 = PreviousPair(process.p1);
    process.p2 = PreviousPair(process.p2);
}

// Fills the 34 words from the seed and runs the generator past its start-up; lock held.
void SeedLocked(uint32_t seed) {
    uint32_t s = seed;
    for (int32_t pair = 0; pair < kPairs; ++pair) {
        s = s * kSeedMultiplier + 1;
        process.first[static_cast<size_t>(pair)] = s;
        s = s * kSeedMultiplier + 1;
        process.second[static_cast<size_t>(pair)] = s;
    }
    process.p1 = 0;
    process.p2 = 10;
    process.steps = 0;
    uint32_t z = 0;
    uint32_t y = 0;
    for (int32_t step = 0; step < kDiscardedSteps; ++step) {
        GeneratorStep(z, y);
    }
    process.seeded = true;
}

// The steps a draw takes: the ones the demo hook asks to throw away, then its own; lock held.
void DrawStepLocked(uint32_t& z, uint32_t& y) {
    if (const RandomStepHook hook = process.stepHook.load(); hook != nullptr) {
        for (uint32_t skip = hook(process.steps, currentWorker); skip > 0; --skip) {
            GeneratorStep(z, y);
            ++process.steps;
        }
    }
    GeneratorStep(z, y);
    ++process.steps;
}

// Milliseconds since the system started, wrapping at 32 bits like a tick count.
uint32_t MillisecondsSinceBoot() { return static_cast<uint32_t>(platform::MillisSinceBoot()); }

// The game window as the box's owner while it is on view; otherwise the box stands alone.
SDL_Window* MessageOwner() {
    SDL_Window* const window = GameWindow();
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) {
        return window;
    }
    return nullptr;
}

void PruneFinishedWorkersLocked() {
    std::erase_if(process.workers, [](const Worker& worker) { return worker.finished->load(); });
}

}  // namespace

int32_t RandomUpTo(int32_t n) {
    uint32_t z = 0;
    uint32_t y = 0;
    {
        const std::lock_guard<std::mutex> lock(process.randomLock);
        if (!process.seeded) {
            SeedLocked(MillisecondsSinceBoot());
        }
        DrawStepLocked(z, y);
    }
    if (n < 0) {
        return INT32_MIN;
    }
    // The high 32 bits of (z * 2^32 + y) * (n + 1) / 2^32, exact in 64 bits.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t low = (static_cast<uint64_t>(y) * range) >> 32;
    return static_cast<int32_t>((static_cast<uint64_t>(z) * range + low) >> 32);
}

void SeedRandom(uint32_t seed) {
    const std::lock_guard<std::mutex> lock(process.randomLock);
    SeedLocked(seed);
}

void SetRandomStepHook(RandomStepHook hook) {
    // Under the lock: once this returns, no draw is still inside the hook it replaces.
    const std::lock_guard<std::mutex> lock(process.randomLock);
    process.stepHook.store(hook);
}

int64_t SteadyMicroseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void SetSleepHook(SleepHook hook) { process.sleepHook.store(hook); }

void ReleaseProgramData(const void* data, size_t size) {
    platform::ReleaseReadOnlyPages(data, size);
}

void SleepFor(int32_t ms) {
    if (ms <= 0) {
        return;
    }
    const SleepHook hook = process.sleepHook.load();
    if (hook != nullptr) {
        hook(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int32_t StartWorker(int32_t (*procedure)(int32_t), int32_t parameter) {
    if (procedure == nullptr) {
        return 0;
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The number is the worker's before it runs: its first draw already names it.
    const std::lock_guard<std::mutex> lock(process.workerLock);
    PruneFinishedWorkersLocked();
    const int32_t number = process.nextWorkerNumber;
    try {
        std::thread([procedure, parameter, finished, number] {
            currentWorker = number;
            procedure(parameter);
            finished->store(true);
        }).detach();
    } catch (const std::system_error& error) {
        ReportOnce(workerFailure,
                   std::string("a worker thread could not be started: ") + error.what());
        return 0;
    }
    ++process.nextWorkerNumber;
    process.workers.push_back(Worker{finished, number});
    return number;
}

int32_t ShowMessage(const char* title, const char* text) {
    const MessageHook hook = process.messageHook.load();
    if (hook != nullptr) {
        hook(title != nullptr ? title : "", text != nullptr ? text : "");
        return 1;
    }
    const std::string utf8Title = Utf8FromLatin1(title != nullptr ? title : "");
    const std::string utf8Text = Utf8FromLatin1(text != nullptr ? text : "");
    // Flags 0: a plain box with no icon.
    if (SDL_ShowSimpleMessageBox(0, utf8Title.c_str(), utf8Text.c_str(), MessageOwner()) != 0) {
        std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    }
    return 1;
}

void SetMessageHook(MessageHook hook) { process.messageHook.store(hook); }

void ShutdownProcess() {
    const std::lock_guard<std::mutex> lock(process.workerLock);
    process.workers.clear();
}

}  // namespace runtime
