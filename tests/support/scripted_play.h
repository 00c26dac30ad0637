// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A player made of rules, for recorded games that come out the same every time: it walks to
// and fro, runs, jumps, sweeps the aim over the horde and fires in bursts, as chosen by the
// frame number alone (or, aiming at the horde, by where the zombies stand), through the
// harness's SDL events.
#pragma once
#include <cstdint>

namespace harness {

struct PlayStyle {
    int32_t walkPeriod = 240;  // frames walking one way before turning (0: stands still)
    int32_t firePeriod = 25;   // frames from one trigger press to the next (0: never fires)
    int32_t jumpPeriod = 300;  // frames from one jump to the next (0: never jumps)
    bool runs = true;          // holds the right button in every second walk
    bool aimsAtHorde = false;  // aims at the nearest zombie on the screen instead of sweeping
};

// The input of frame `frame` (1 for the first), pushed before it is played.
void ScriptedInput(int64_t frame, const PlayStyle& style);

// Lets every key and button go that ScriptedInput holds.
void ReleaseScriptedInput();

}  // namespace harness
