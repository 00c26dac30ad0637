// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The program's runs as main starts them: the start-up every run shares, a game played and
// recorded, and a demo shown, verified or timed.
#pragma once
#include "game/command_line.h"
#include "game/loop.h"

namespace game {

// StartUp, and one line on standard error saying why when no screen opened (then false:
// nobody could see the game or end it).
bool StartWithScreen(const StartOptions& options);

// --record FILE: the game as main plays it, recorded. Returns the exit code.
int PlayAndRecord(const CommandLine& line);

// --play, --verify or --timedemo FILE. Prints what it found (one line for a bad file, for a
// divergence, for a demo cut short; the figures of a timedemo) and returns the exit code:
// 0 when every checksum matched, 1 where the demo diverges (or no screen opened), 2 for a
// file that is no playable demo.
int RunDemo(const CommandLine& line);

}  // namespace game
