// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the effects service.
#pragma once
#include <cstdint>

namespace runtime {

// Current capacity of the sound table (64 at start, grown to number + 64 on demand).
int32_t SoundTableSize();

// How often PlayEffect was asked for `number` (within the table) since the service started
// or was last shut down, whether or not it sounded (tests read what was heard).
int32_t EffectPlayCount(int32_t number);

}  // namespace runtime
