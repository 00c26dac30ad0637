// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Everything the game keeps, and a sample of the picture it drew last, taken at one moment
// so that two moments (or two runs) can be compared field by field.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/state.h"

namespace harness {

struct GameSnapshot {
    game::GameScalars scalars;
    int32_t activeZombies;
    std::string head, body, song;
    game::ZombieTable zombies;
    game::ZombieColumn pelletGone;
    std::vector<std::string> pellets;  // the five lists, each followed by "|"
    std::vector<int32_t> picture;      // every third pixel both ways of the back buffer
};

GameSnapshot TakeGameSnapshot();

// The same snapshot with the music rotation's fields (song counter, pick and file) cleared:
// the music goes on where play waits.
GameSnapshot WithoutMusic(GameSnapshot snapshot);

// Expects every part of the two snapshots to be equal; `what` names the comparison.
void ExpectSameGame(const GameSnapshot& expected, const GameSnapshot& actual,
                    const std::string& what);

}  // namespace harness
