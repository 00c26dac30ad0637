// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A spawner stand-in on a worker thread, run step by step from the main thread.
#include "tests/support/scripted_spawner.h"

#include <semaphore>

#include "game/horde.h"
#include "game/state.h"
#include "runtime/process/process.h"

namespace harness {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

struct ScriptedSpawner {
    bool started = false;
    std::binary_semaphore go{0};
    std::binary_semaphore done{0};
    bool raise = false;   // this turn raises before it draws
    int32_t pause = 0;    // the last pause drawn, ms
    uint64_t frames = 0;  // frames begun since the reset
    double dueMs = -1;    // when the next raise is due; < 0: the first draw is still to come
};

ScriptedSpawner spawner;

int32_t SpawnerThread(int32_t) {
    for (;;) {
        spawner.go.acquire();
        if (spawner.raise) {
            const int32_t current = game::State.ActiveZombies.load(std::memory_order_relaxed);
            game::State.ActiveZombies.store(game::NextActiveZombies(current),
                                            std::memory_order_relaxed);
        }
        spawner.pause = 400 + runtime::RandomUpTo(1000);
        spawner.done.release();
    }
}

// One turn of the worker, while the main thread waits for it.
void Turn(bool raise) {
    spawner.raise = raise;
    spawner.go.release();
    spawner.done.acquire();
}

}  // namespace

void ResetScriptedSpawner() {
    if (!spawner.started) {
        runtime::StartWorker(SpawnerThread, 0);
        spawner.started = true;
    }
    spawner.frames = 0;
    spawner.dueMs = -1;
}

void ScriptedSpawnerBeforeFrame() {
    const double now = static_cast<double>(spawner.frames++) * kFrameMs;
    if (spawner.dueMs < 0) {
        Turn(false);
        spawner.dueMs = now + spawner.pause;
    }
    while (spawner.dueMs <= now) {
        Turn(true);
        spawner.dueMs += spawner.pause;
    }
}

}  // namespace harness
