// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The batched drawing of the horde and of each shot step, and the pellets' box test, change
// the cost of a frame, never its picture or its state: scenes replayed with both on and with both
// off must give the same frames pixel for pixel, the same hit points and the same kills.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/shots_testing.h"
#include "game/state.h"
#include "runtime/backbuffer/backbuffer.h"
#include "runtime/sprites/sprites_testing.h"
#include "tests/sprites/pixels.h"
#include "tests/support/harness.h"

namespace {

using game::State;
using game::Zombies;

constexpr int32_t kFrames = 24;

struct Replay {
    std::vector<std::vector<uint32_t>> frames;
    std::vector<int32_t> hitPoints;
    int32_t kills = 0;
    int32_t health = 0;
};

// Entries [first, first + count) at x = start + step * k (k counted from 0).
void Line(int32_t first, int32_t count, int32_t start, int32_t step, int32_t hp) {
    for (int32_t k = 0; k < count; ++k) {
        harness::PlaceZombie(first + k, start + step * k, hp);
    }
}

void EmptyRoom() {}

// 120 in play: 40 walking across the screen, 40 far left, 40 far right; a shot at them.
void MidGame() {
    harness::SetActiveZombies(114);
    Line(0, 40, 20, 18, 30);
    Line(40, 40, -2000, -10, 500);
    Line(80, 40, 2000, 10, 500);
    harness::MouseAt(700, 400);
    harness::ButtonDown(1);
}

// All in play, 300 of them piled up within five places from x, the rest coming in.
void PileAt(int32_t x) {
    harness::SetActiveZombies(495);
    for (int32_t i = 0; i < 300; ++i) {
        harness::PlaceZombie(i, x + i % 5, 4000);
    }
    for (int32_t i = 300; i < game::kTableSize; ++i) {
        harness::PlaceZombie(i, i % 2 == 0 ? -1500 + 7 * i : 900 + 7 * i, 4000);
    }
}

// The pile at the figure, where the zombies stand still.
void Pile() { PileAt(State.PlayerX - 2); }

// A pile just ahead of the muzzle, a third of it weak, and a shot fired into it at once.
void ShotIntoThePile() {
    PileAt(State.PlayerX + 150);
    for (int32_t i = 0; i < 300; i += 3) {
        Zombies.ZombieHP[i] = 1;
    }
    harness::MouseAt(State.PlayerX + 300, 460);
    harness::ButtonDown(1);
}

Replay Play(const std::function<void()>& scene, bool fast) {
    runtime::SetCoveredDrawsDropped(fast);
    game::SetShotShortcuts(fast);
    harness::StartGame();
    harness::ClearHorde();
    harness::MouseAt(600, 300);
    scene();
    Replay replay;
    for (int32_t f = 0; f < kFrames; ++f) {
        harness::Frame();
        replay.frames.push_back(testpix::CopyOfScreen());
    }
    replay.hitPoints.assign(Zombies.ZombieHP.begin(), Zombies.ZombieHP.end());
    replay.kills = State.Kills;
    replay.health = State.Health;
    runtime::SetCoveredDrawsDropped(true);
    game::SetShotShortcuts(true);
    return replay;
}

int32_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int32_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i] ? 1 : 0;
    }
    return differing;
}

struct SceneCase {
    const char* name;
    void (*scene)();
};

TEST(FrameIdentity, FastDrawingAndHitTestsLeaveFramesAndStateAsTheyWere) {
    const SceneCase scenes[] = {
        {"empty room", EmptyRoom},
        {"mid-game", MidGame},
        {"the pile", Pile},
        {"a shot into the pile", ShotIntoThePile},
    };
    for (const SceneCase& c : scenes) {
        SCOPED_TRACE(c.name);
        const Replay reference = Play(c.scene, false);
        const Replay fast = Play(c.scene, true);
        ASSERT_EQ(fast.frames.size(), reference.frames.size());
        for (size_t f = 0; f < fast.frames.size(); ++f) {
            EXPECT_EQ(DifferingPixels(fast.frames[f], reference.frames[f]), 0) << "frame " << f;
        }
        EXPECT_EQ(fast.hitPoints, reference.hitPoints);
        EXPECT_EQ(fast.kills, reference.kills);
        EXPECT_EQ(fast.health, reference.health);
    }
}

// The scenes are no empty stand-ins: the shots hit, the pile bites, the frames change.
TEST(FrameIdentity, TheScenesShowWhatTheyAreNamedFor) {
    const Replay mid = Play(MidGame, true);
    const Replay shot = Play(ShotIntoThePile, true);
    const Replay pile = Play(Pile, true);
    int32_t midHits = 0;
    for (int32_t i = 0; i < 40; ++i) {
        midHits += mid.hitPoints[i] < 30 ? 1 : 0;
    }
    EXPECT_GT(midHits, 0);
    EXPECT_GT(shot.kills, 0);
    EXPECT_GT(DifferingPixels(pile.frames.front(), Play(EmptyRoom, true).frames.front()), 10000);
}

}  // namespace
