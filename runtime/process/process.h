// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Process services: random numbers, pauses, worker threads, message boxes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// A random integer 0..n (both included), -2147483648 for n < 0. Thread-safe; seeded on
// first use from the milliseconds since boot unless SeedRandom ran first.
int32_t RandomUpTo(int32_t n);

// Seeds the generator with a fixed value (tests and benchmarks), replacing any state.
void SeedRandom(uint32_t seed);

// Demo recording and playback watch the generator's steps, numbered from the last seeding
// (0 first). The hook runs under the generator's lock before each step a draw takes, with
// that step's number and the worker number of the drawing thread (0: not a worker), and
// returns how many steps to take and throw away first (playback puts back the draws of a
// thread it does not run); the thrown-away steps are numbered but not shown to the hook.
// Once SetRandomStepHook returns, no draw is still running the hook it replaced.
using RandomStepHook = uint32_t (*)(uint64_t step, int32_t worker);
void SetRandomStepHook(RandomStepHook hook);

// Microseconds on a steady clock since some fixed moment (measurements, never game rules).
int64_t SteadyMicroseconds();

// Pauses the calling thread about ms milliseconds.
void SleepFor(int32_t ms);

// Gives back the memory of read-only program data (the embedded assets) that has been read
// and is not needed for now; reading it later still gives the same bytes.
void ReleaseProgramData(const void* data, size_t size);

// Starts a thread running procedure(parameter); returns its worker number (1, 2, ...), 0 on
// failure. Workers are never stopped; they end with the process.
int32_t StartWorker(int32_t (*procedure)(int32_t), int32_t parameter);

// Forgets the workers' records (part of ShutdownRuntime); the workers keep running until the
// process ends.
void ShutdownProcess();

// Shows a modal message box with one OK button and returns when it is closed (1). Where no
// box can be shown the text goes to standard error. A test may take the message instead
// (process_testing.h).
int32_t ShowMessage(const char* title, const char* text);

// The folder holding the running program's file, links resolved, ending in a separator;
// empty where the system cannot tell. The installed data folder is found from it.
std::string ProgramFolder();

}  // namespace runtime
