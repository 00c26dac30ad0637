// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A clock of the test's own for the threads that pause with SleepFor (the spawner): their
// pauses end when the test moves the clock past them, not when real time has passed, so a
// run does the same whatever the machine's load.
#pragma once
#include <cstdint>

namespace harness {

// Virtual time 0; from here on every SleepFor waits for the virtual clock. `sleepers` is how
// many threads pause on it between their steps (1: the spawner thread).
void UseVirtualClock(int32_t sleepers);

// Moves the clock on by `micros` and returns once every sleeper is pausing again with its
// pause ending later: all that was due by the new time is done.
void AdvanceVirtualClock(int64_t micros);

// One game frame of virtual time (1/60 s, in whole microseconds).
constexpr int64_t kVirtualFrameMicros = 16667;

}  // namespace harness
