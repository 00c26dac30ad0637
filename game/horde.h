// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The zombie horde: the spawner thread that lets more of the 501 entries into play, the
// table fill, and the per-frame walk, death/bite, drawing and refill steps.
#pragma once
#include <cstdint>

namespace game {

// Fixed screen rows (top edges) of the zombies' pieces; the shots hit-test at the same rows.
constexpr int32_t kHeadRow = 350;
constexpr int32_t kTorsoRow = 420;
constexpr int32_t kArmRow = 420;
constexpr int32_t kLegRow = 500;

// The spawner's next ActiveZombies: current + 6, but 495 once that passes 480, so that
// ActiveZombies + 5 never passes the last index.
int32_t NextActiveZombies(int32_t current);

// One raise of ActiveZombies after a pause of 400..1400 ms; a raise due while play waits
// (SetPlayWaiting) is made once play goes on.
void SpawnerStep();

// Whether play waits for the player (the window is away): the frame loop says so each frame.
void SetPlayWaiting(bool waiting);

// The worker thread's procedure (StartWorker): SpawnerStep forever; never returns.
int32_t ZombieSpawner(int32_t parameter);

// Fresh sides, positions, hit points, variants, fill pictures and death flags for all 501.
void FillZombieTable();

// Per frame, over entries 0..ActiveZombies + 5 (the bound re-read at every test).
void WalkZombies();
void ZombieDeathsAndBites();
void DrawZombies();

// Refills the table when all 501 entries have exactly 0 hit points.
void RefillIfAllDead();

}  // namespace game
