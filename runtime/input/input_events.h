// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: the input service's entry points for keyboard and mouse events, as its
// event listener calls them (benchmarks and tests call them directly).
#pragma once
#include <cstdint>

namespace runtime {

// The PC set-1 scan code (1..255) for an SDL scancode; 0 for keys without one.
uint8_t ScanCodeFromSdl(int32_t sdlScancode);

// A key went down or up (SDL scancode).
void InputKeyEvent(int32_t sdlScancode, bool down);

// Relative mouse motion in device units.
void InputMouseMotion(int32_t dx, int32_t dy);

// Mouse button 1 (left), 2 (right) or 3 (middle) went down or up. A press is reported by
// the next poll even when the button is up again by then.
void InputMouseButton(int32_t button, bool down);

}  // namespace runtime
