// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the sprite service.
#pragma once
#include <cstdint>

namespace runtime {

// Current capacity of the sprite table (64 at start, grown to number + 64 on demand).
int32_t SpriteTableSize();

// With `on` false, DrawSpritesKeyed draws every draw of a batch one by one, as separate
// DrawSpriteKeyed calls would: the reference a test compares the batch's picture with.
void SetCoveredDrawsDropped(bool on);

}  // namespace runtime
