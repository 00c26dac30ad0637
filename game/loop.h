// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The game's main procedure in three parts, so that tests drive the same code as main():
// start-up, one frame loop iteration at a time, and the end after Escape.
#pragma once
#include <cstdint>
#include <string>

#include "game/settings.h"

namespace game {

// What a demo recording or playback does around each iteration. afterPolls runs right
// after the keyboard and mouse polls with whether the player is away from the window, and
// returns whether play waits this frame (it may replace what the polls took); frameEnd runs
// last. Both may be empty.
struct FrameHooks {
    bool (*afterPolls)(bool away) = nullptr;
    void (*frameEnd)() = nullptr;
};

// How a run starts. The program takes its settings and folders from the desktop
// (game/desktop.h) and the defaults for the rest; tests and benchmarks change them.
struct StartOptions {
    bool fixedSeed = false;  // seed the random generator with `seed` before any draw
    uint32_t seed = 0;
    bool framePacing = true;          // false: PresentFrame does not wait (headless runs)
    bool startSpawner = true;         // false: ActiveZombies stays where the caller puts it
    bool pauseBeforeMessage = true;   // the 5000 ms pause after the screen closes
    PlayerSettings settings = {};     // applied before the screen opens
    std::string settingsFolder = {};  // its FIGURE.pref stands in for a missing one; "" none
    std::string songFolder = {};      // holds SFX/ and SFX/Menu/; "" the working folder
    bool finalMessage = true;         // false: the end shows no message and makes no pause
    bool figureGiven = false;         // true: the figure is headChoice and bodyChoice, not
    std::string headChoice = {};      // FIGURE.pref's (demo playback)
    std::string bodyChoice = {};
    FrameHooks hooks = {};
};

// Everything before the frame loop, in its fixed order: state, runtime, spawner thread,
// sounds, tables, the player's settings, screen "Vexmoor 2", sprites, quads and the figure
// from FIGURE.pref.
// The spawner thread is started at most once per process.
void StartUp(const StartOptions& options);

// One frame: present, clear, poll, music (M mutes it), the playing frame (unless the game is over),
// the game-over step. Returns false when Escape is held and the loop must end.
bool RunIteration();

// After the loop: close the screen, pause, show the final message, release the runtime.
void ShutDown();

}  // namespace game
