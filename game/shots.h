// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The shotgun's shot: 31 pellets from the muzzle with random spread, moved, hit-tested
// against every zombie's head and torso, and drawn each frame until all have left.
#pragma once
#include <cstdint>

namespace game {

// Starts a shot at the mouse position unless one is in flight (then nothing changes).
void FireShot();

// Gives each pellet of the new shot its x and y step (called by FireShot).
void AimPellets();

// Moves, hit-tests and draws every pellet in flight; ends the shot after the 31st leaves
// the screen. A pellet already gone has no further turn.
void MovePellets();

// Head (-8) and torso (-2) hits of a pellet tested at (x, y) on every entry with x > 10,
// each with a blood splash.
void HitZombies(int32_t x, int32_t y);

// Back to no shot in flight: empty lists, zero targets, counter and flags.
void EndShot();

}  // namespace game
