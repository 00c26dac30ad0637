// Test and benchmark hooks of the screen service.
#pragma once
#include "runtime/screen/present.h"

namespace runtime {

// Takes `path` instead of choosing one by the machine (None: choose again), from the next
// PrepareSprites on; a benchmark compares the two paths on one display with it.
void ForcePresentPath(PresentPath path);

// Calls `shown` right after each present that showed a new frame (nullptr: none); a
// benchmark times the intervals between presents with it.
void ObservePresents(void (*shown)());

}  // namespace runtime
