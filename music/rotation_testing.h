// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the music rotation.
#pragma once

namespace music {

// Back to the state at program start.
void ResetMusicRotation();

}  // namespace music
