// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Demos recorded from scripted games and played back, through the harness.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/demo.h"
#include "tests/support/scripted_play.h"

namespace harness {

struct ScriptedGame {
    uint32_t seed = 20260101;
    int64_t frames = 600;         // frames played before Escape, unless the game ends first
    int64_t afterGameOver = 120;  // frames still played under the game-over picture
    PlayStyle style = {};
    bool spawner = true;   // the scripted spawner raises ActiveZombies
    int64_t awayFrom = 0;  // frames awayFrom..awayTo-1 the window is left (0: never)
    int64_t awayTo = 0;
    std::string songFolder = {};  // where the songs are looked for; "" the working folder
};

// Plays `game` and records it into `path`; the last frames hold Escape until the loop ends.
// Returns the number of frames played, or -1 when the recording could not start.
int64_t RecordScriptedGame(const std::string& path, const ScriptedGame& game);

// Plays the demo at `path` to its end through the harness (no pacing) and returns what the
// playback found; `error` gets the reader's line for a file that does not play.
// `afterFrame`, when given, looks at the game after every frame played.
game::DemoResult PlayDemoBack(const std::string& path, std::string& error,
                              const std::function<void()>& afterFrame = {});

}  // namespace harness
