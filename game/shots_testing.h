// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the shots.
#pragma once

namespace game {

// With `on` false, every pellet asks SpritesTouch about every zombie piece (no box test
// first) and every pellet and splash is drawn at once rather than in one batch per step:
// the reference a test compares the hits and the picture with.
void SetShotShortcuts(bool on);

}  // namespace game
