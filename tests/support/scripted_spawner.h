// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The spawner's work at a virtual 60 frames per second, for recorded games that come out
// the same every time: a worker thread of its own draws the pauses (so its draws are a
// worker's, as the real spawner's are), but only when the main thread lets it, between
// frames. The real spawner must not run in the same process.
#pragma once
#include <cstdint>

namespace harness {

// A fresh game: virtual time 0, and the first pause is drawn before the next frame. Starts
// the worker at the first call.
void ResetScriptedSpawner();

// Before each frame: every raise of ActiveZombies that is due by the frame's start (as
// game::NextActiveZombies gives it), each followed by the draw of the next pause
// (400 + RandomUpTo(1000) ms), as the spawner loop does.
void ScriptedSpawnerBeforeFrame();

}  // namespace harness
