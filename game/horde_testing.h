// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hook of the horde: a changed rule, to show that a recorded game notices it.
#pragma once
#include <cstdint>

namespace game {

// Arm contacts per bite (100 in the game); 0 or less puts the game's rule back.
void SetBiteContacts(int32_t contacts);

}  // namespace game
