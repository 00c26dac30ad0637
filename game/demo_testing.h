// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hook of demo recording: a disk that fills up and frees space again.
#pragma once
#include <cstdint>

namespace game {

// The writes at the ends of frames firstFrame .. firstFrame + frames - 1 (1 for the first)
// of the next recordings fail after writing half of their bytes; frames 0 puts writing back.
void SetDemoDiskFull(uint64_t firstFrame, uint64_t frames);

}  // namespace game
