// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The spawner thread running beside the frame loop, its pauses on a virtual clock that moves
// 1/60 s per frame (its own program: the thread never ends).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "game/horde.h"
#include "game/state.h"
#include "tests/support/harness.h"
#include "tests/support/virtual_clock.h"

namespace {

// The spawner's shortest and longest pause between two raises, in frames of 1/60 s.
constexpr int32_t kShortestPauseFrames = 24;  // 400 ms
constexpr int32_t kLongestPauseFrames = 84;   // 1400 ms

// The spawner never ends: leave the process before static destructors run under it, as the
// program itself does.
void LeaveWithoutDestructors() {
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

// A game with the real spawner thread, pausing on the virtual clock.
void StartWithTheSpawner(uint32_t seed) {
    std::atexit(LeaveWithoutDestructors);
    harness::UseVirtualClock(1);
    harness::StartGame({.seed = seed, .spawner = true});
    harness::AdvanceVirtualClock(0);  // the spawner has drawn its first pause
}

// Frames, each followed by its 1/60 s on the clock, until ActiveZombies moves off `from` (at
// most `limit`); how many ran.
int32_t FramesWhileItStays(int32_t from, int32_t limit) {
    int32_t frames = 0;
    while (frames < limit && game::ActiveZombiesNow() == from) {
        harness::Frame();
        harness::AdvanceVirtualClock(harness::kVirtualFrameMicros);
        ++frames;
    }
    return frames;
}

TEST(SpawnerThread, LetsSixMoreEntriesIntoPlayAfterItsFirstPause) {
    StartWithTheSpawner(99);
    EXPECT_EQ(game::ActiveZombiesNow(), 0) << "a raise before any time passed";
    const int32_t frames = FramesWhileItStays(0, 10 * kLongestPauseFrames);
    // 400 + RandomUpTo(1000) ms: at the 24th frame at the soonest, by the 85th at the latest.
    EXPECT_GE(frames, kShortestPauseFrames);
    EXPECT_LE(frames, kLongestPauseFrames + 1);
    EXPECT_EQ(game::ActiveZombiesNow(), 6);
    harness::Frame();
    // Entry 11 is in play now: it has walked and carries its arms.
    EXPECT_NE(game::Zombies.ZombieArmSprite[11], 0);
}

TEST(SpawnerThread, RaisesNothingWhileThePlayerIsAwayAndGoesOnWhenBack) {
    StartWithTheSpawner(7);
    harness::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    harness::Frame();
    const int32_t away = game::ActiveZombiesNow();
    // Well past the longest pause: none may land.
    const int32_t awayFrames = 3 * kLongestPauseFrames;
    EXPECT_EQ(FramesWhileItStays(away, awayFrames), awayFrames)
        << "raised from " << away << " to " << game::ActiveZombiesNow() << " while away";
    harness::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The raise that fell due while away is made as play goes on, before a new pause could
    // have ended.
    EXPECT_LT(FramesWhileItStays(away, kShortestPauseFrames), kShortestPauseFrames)
        << "no raise after the return";
    EXPECT_EQ(game::ActiveZombiesNow(), game::NextActiveZombies(away));
}

}  // namespace
