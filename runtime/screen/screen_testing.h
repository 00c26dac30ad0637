// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test and benchmark hooks of the screen service.
#pragma once
#include "runtime/screen/present.h"

namespace runtime {

// Takes `path` instead of choosing one by the machine (None: choose again), from the next
// PrepareSprites on; a benchmark compares the two paths on one display with it.
void ForcePresentPath(PresentPath path);

// Calls `observer` with false right before a new frame is handed to the display and with
// true right after (nullptr: none); a benchmark times the intervals between presents with it.
void ObservePresents(void (*observer)(bool shown));

}  // namespace runtime
