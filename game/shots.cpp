// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The shotgun's shot of 31 pellets; each pellet's numbers live in the pellet lists as text.
#include "game/shots.h"

#include <algorithm>
#include <array>
#include <climits>

#include "game/catalogue.h"
#include "game/horde.h"
#include "game/shots_testing.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/sprites/sprites.h"

namespace game {
namespace {

constexpr int32_t kPellets = 31;

// y step counted upward, by the band the target lies in and the pellet's own aim.
int32_t PelletStepUp(int32_t aimY, int32_t coin) {
    if (State.ShotTargetY < State.PlayerY - 140) {
        return 9 + runtime::RandomUpTo(2);
    }
    if (State.ShotTargetY > State.PlayerY + 60) {
        return runtime::RandomUpTo(2) - 9;
    }
    if (coin == 1) {
        return State.ShotTargetY > aimY ? -1 - runtime::RandomUpTo(2) : 1 + runtime::RandomUpTo(2);
    }
    return 0;
}

bool OnScreen(int32_t x, int32_t y) { return x > 0 && x < 800 && y > 0 && y < 600; }

// Sizes of the sprites a hit test may meet, learnt once per shot step, so that pellets far
// from a zombie's picture are passed over without asking the sprite service.
constexpr int32_t kKnownSprites = 128;

struct Extent {
    int32_t width = 0;
    int32_t height = 0;
};

struct Extents {
    std::array<Extent, kKnownSprites> sprite{};
    int32_t tallest = 0;
    bool shortcuts = true;
};

Extents extents;

// The pellets and splashes of one shot step, drawn together at its end: a zombie hit by
// several pellets gets the same splash at the same place again and again.
struct StepDraws {
    std::array<runtime::KeyedDraw, kPellets*(1 + 2 * kTableSize)> draws;
    size_t count = 0;
    bool collecting = false;
};

StepDraws stepDraws;

void Draw(int32_t sprite, int32_t x, int32_t y) {
    if (stepDraws.collecting) {
        stepDraws.draws[stepDraws.count++] = runtime::KeyedDraw{sprite, x, y};
        return;
    }
    runtime::DrawSpriteKeyed(sprite, x, y);
}

void DrawSplash(int32_t x, int32_t y) {
    Draw(kSpriteBloodFirst + runtime::RandomUpTo(kSpriteBloodLast - kSpriteBloodFirst), x, y);
}

void StartStepDraws() {
    stepDraws.count = 0;
    stepDraws.collecting = extents.shortcuts;
}

void FinishStepDraws() {
    stepDraws.collecting = false;
    runtime::DrawSpritesKeyed(stepDraws.draws.data(), stepDraws.count);
}

bool Known(int32_t s) { return s >= 0 && s < kKnownSprites; }

// The learnt size of sprite `s`, which must be Known.
Extent& ExtentOf(int32_t s) { return extents.sprite[static_cast<size_t>(s)]; }

void LearnExtents() {
    extents.tallest = 0;
    for (int32_t n = 0; n < kKnownSprites; ++n) {
        ExtentOf(n) = Extent{runtime::SpriteWidth(n), runtime::SpriteHeight(n)};
        extents.tallest = std::max(extents.tallest, ExtentOf(n).height);
    }
    // A zombie wearing a sprite beyond the learnt ones may be of any height.
    for (int32_t i = 0; i < kTableSize; ++i) {
        if (!Known(Zombies.ZombieHeadSprite[i]) || !Known(Zombies.ZombieTorsoSprite[i])) {
            extents.tallest = INT32_MAX;
            return;
        }
    }
}

// False only where the pellet's box and the box of sprite `s` at (sx, sy) cannot overlap;
// sprites beyond the learnt ones are left to SpritesTouch.
bool BoxesMayMeet(int32_t x, int32_t y, int32_t s, int32_t sx, int32_t sy) {
    if (!extents.shortcuts || !Known(s)) {
        return true;
    }
    const Extent pellet = ExtentOf(kSpritePellet);
    const Extent other = ExtentOf(s);
    return int64_t{sx} < int64_t{x} + pellet.width && int64_t{x} < int64_t{sx} + other.width &&
           int64_t{sy} < int64_t{y} + pellet.height && int64_t{y} < int64_t{sy} + other.height;
}

// Whether the pellet's rows can meet a picture on the head or torso row at all.
bool InHittableRows(int32_t y) {
    if (!extents.shortcuts) {
        return true;
    }
    const int64_t top = y;
    const int64_t bottom = top + ExtentOf(kSpritePellet).height;
    const auto meets = [&](int32_t row) {
        return row < bottom && top < int64_t{row} + extents.tallest;
    };
    return meets(kHeadRow) || meets(kTorsoRow);
}

void HitZombiesWithKnownExtents(int32_t x, int32_t y) {
    if (!InHittableRows(y)) {
        return;
    }
    for (int32_t i = 0; i < kTableSize; ++i) {
        const int32_t zombieX = Zombies.ZombieX[i];
        if (zombieX <= 10) {
            continue;
        }
        const int32_t head = Zombies.ZombieHeadSprite[i];
        if (BoxesMayMeet(x, y, head, zombieX, kHeadRow) &&
            runtime::SpritesTouch(kSpritePellet, x, y, head, zombieX, kHeadRow) != 0) {
            Zombies.ZombieHP[i] -= 8;
            DrawSplash(zombieX, kHeadRow);
        }
        const int32_t torso = Zombies.ZombieTorsoSprite[i];
        const int32_t torsoX = zombieX + Zombies.ZombieTorsoOffset[i];
        if (BoxesMayMeet(x, y, torso, torsoX, kTorsoRow) &&
            runtime::SpritesTouch(kSpritePellet, x, y, torso, torsoX, kTorsoRow) != 0) {
            Zombies.ZombieHP[i] -= 2;
            DrawSplash(torsoX, kTorsoRow);
        }
    }
}

}  // namespace

void FireShot() {
    if (State.ShotTargetX != 0 || State.ShotTargetY != 0) {
        return;
    }
    State.ShotTargetX = runtime::MouseXPos();
    State.ShotTargetY = runtime::MouseYPos();
    for (int32_t k = 0; k < kPellets; ++k) {
        AppendPelletValue(Pellets.PelletX, State.PlayerX - 60 * State.FacingLeft + 60);
        AppendPelletValue(Pellets.PelletY, State.PlayerY);
        AppendPelletValue(Pellets.PelletAimY, runtime::MouseYPos() + runtime::RandomUpTo(20) - 10);
    }
    AimPellets();
}

void AimPellets() {
    for (int32_t k = 0; k < kPellets; ++k) {
        const int32_t aimY = PelletValue(Pellets.PelletAimY, k);
        const int32_t dx =
            State.FacingLeft == 1 ? -9 - runtime::RandomUpTo(2) : 9 + runtime::RandomUpTo(2);
        const int32_t coin = runtime::RandomUpTo(1);
        const int32_t dy = PelletStepUp(aimY, coin);
        AppendPelletValue(Pellets.PelletStepX, dx);
        AppendPelletValue(Pellets.PelletStepY, dy);
    }
}

namespace {

void MoveEachPellet() {
    for (int32_t i = 0; i < kPellets; ++i) {
        // A pellet that has left the screen is done: it is neither tested nor drawn again.
        if (PelletGone[i] != 0) {
            continue;
        }
        const int32_t dx = PelletValue(Pellets.PelletStepX, i);
        const int32_t storedX = PelletValue(Pellets.PelletX, i) + dx;
        SetPelletValue(Pellets.PelletX, i, storedX);
        const int32_t dy = PelletValue(Pellets.PelletStepY, i);
        const int32_t storedY = PelletValue(Pellets.PelletY, i) - dy;
        SetPelletValue(Pellets.PelletY, i, storedY);
        // The point tested and drawn lies one step ahead of the stored one.
        const int32_t x = storedX + dx;
        const int32_t y = storedY - dy;
        HitZombiesWithKnownExtents(x, y);
        if (OnScreen(x, y)) {
            Draw(kSpritePellet, x, y);
            continue;
        }
        PelletGone[i] = 1;
        State.PelletsGone += 1;
        if (State.PelletsGone == kPellets) {
            EndShot();
            return;
        }
    }
}

}  // namespace

void MovePellets() {
    if (State.ShotTargetX == 0 || State.ShotTargetY == 0) {
        return;
    }
    LearnExtents();
    StartStepDraws();
    MoveEachPellet();
    FinishStepDraws();
}

void HitZombies(int32_t x, int32_t y) {
    LearnExtents();
    HitZombiesWithKnownExtents(x, y);
}

void SetShotShortcuts(bool on) { extents.shortcuts = on; }

void EndShot() {
    Pellets.PelletX.clear();
    Pellets.PelletY.clear();
    Pellets.PelletStepX.clear();
    Pellets.PelletStepY.clear();
    Pellets.PelletAimY.clear();
    State.ShotTargetX = 0;
    State.ShotTargetY = 0;
    State.PelletsGone = 0;
    PelletGone.fill(0);
}

}  // namespace game
