// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the process service.
#pragma once
#include <cstdint>

namespace runtime {

// Every SleepFor of a pause longer than 0 ms calls `hook` with its length instead of pausing,
// on the calling thread, from here on (nullptr: pause on the real clock again). Tests put the
// spawner thread on a clock of their own with it.
using SleepHook = void (*)(int32_t ms);
void SetSleepHook(SleepHook hook);

// Every ShowMessage hands its title and text to `hook` instead of showing a box, from here on
// (nullptr: show boxes again).
using MessageHook = void (*)(const char* title, const char* text);
void SetMessageHook(MessageHook hook);

}  // namespace runtime
