// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The end of a run: Escape held in the very first frame, then the program's own shutdown.
#include <SDL.h>

#include "game/loop.h"
#include "tests/support/harness.h"

namespace {

TEST(LoopEnd, EscapeInFirstFrameEndsAfterItAndReportsNoKills) {
    harness::StartGame();
    harness::KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(harness::Frame());
    EXPECT_EQ(harness::MessageCount(), 0);  // the message comes only after the loop
    game::ShutDown();
    EXPECT_EQ(harness::MessageCount(), 1);
    EXPECT_EQ(harness::LastMessageTitle(), "Kills");
    EXPECT_EQ(harness::LastMessageText(), "Sie haben genau : 0  Zombies geKillt");
}

}  // namespace
