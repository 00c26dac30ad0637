// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What a demo's values may be: exactly what the game itself records. Every header and frame a
// demo file holds passes these rules as it is decoded, before any of it reaches the game.
#pragma once
#include <string>

#include "game/demo_file.h"

namespace game {

// What the rules hold a frame against: the frames before it.
struct DemoLimits {
    int32_t zombies = 0;     // ActiveZombies as the last raise left it
    bool songNamed = false;  // a pick has named a song
};

// "" when the header could have been recorded by the game; otherwise what is wrong with it.
std::string DemoHeaderFault(const DemoHeader& header);

// "" when `frame` could have been recorded after the frames `limits` has seen, and the frame
// is taken into `limits`; otherwise what is wrong with it.
std::string DemoFrameFault(DemoLimits& limits, const DemoFrame& frame);

}  // namespace game
