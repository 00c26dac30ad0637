// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The zombie horde: 501 table entries walking at the figure, biting it and dying.
#include "game/horde.h"

#include <array>
#include <atomic>

#include "game/catalogue.h"
#include "game/horde_testing.h"
#include "game/state.h"
#include "runtime/process/process.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/sprites.h"

namespace game {
namespace {

constexpr int32_t kParkedX = -200;
constexpr int32_t kBiteContacts = 100;

int32_t biteContacts = kBiteContacts;  // a test may change the rule (horde_testing.h)

// Set by the frame loop while play waits for the player; the spawner thread reads it.
std::atomic<bool> playWaiting{false};
constexpr int32_t kWaitingPollMs = 20;

// The loop bound of the per-frame steps; read afresh so a raise during a frame counts.
bool InPlay(int32_t i) { return i <= ActiveZombiesNow() + 5; }

// Shared walking bookkeeping: legs from the frame before this step, then the step count.
void AnimateLegs(int32_t i, int32_t firstLeg) {
    Zombies.ZombieLegSprite[i] = firstLeg + Zombies.ZombieStepFrame[i];
    Zombies.ZombieStepTicks[i] += 1;
    if (Zombies.ZombieStepTicks[i] == 15) {
        Zombies.ZombieStepFrame[i] += 1;
        Zombies.ZombieStepTicks[i] = 0;
    }
    if (Zombies.ZombieStepFrame[i] == 3) {
        Zombies.ZombieStepFrame[i] = 0;
    }
}

void WalkRight(int32_t i) {
    Zombies.ZombieX[i] += 1;
    Zombies.ZombieHeadSprite[i] =
        Zombies.ZombieHeadVariant[i] != 0 ? kSpriteZombieHead1Right : kSpriteZombieHead0Right;
    Zombies.ZombieTorsoSprite[i] =
        Zombies.ZombieTorsoVariant[i] == 1 ? kSpriteZombieTorso1Right : kSpriteZombieTorso0Right;
    Zombies.ZombieArmSprite[i] = kSpriteZombieArmsRight;
    AnimateLegs(i, kSpriteLegsRight + 1);  // walking right, zombies skip the legs' first frame
    Zombies.ZombieTorsoOffset[i] = -20;
    Zombies.ZombieArmOffset[i] = -5;
}

void WalkLeft(int32_t i) {
    Zombies.ZombieX[i] -= 1;
    Zombies.ZombieHeadSprite[i] =
        Zombies.ZombieHeadVariant[i] != 0 ? kSpriteZombieHead1Left : kSpriteZombieHead0Left;
    Zombies.ZombieTorsoSprite[i] =
        Zombies.ZombieTorsoVariant[i] == 1 ? kSpriteZombieTorso1Left : kSpriteZombieTorso0Left;
    Zombies.ZombieArmSprite[i] = kSpriteZombieArmsLeft;
    AnimateLegs(i, kSpriteLegsLeft);
    Zombies.ZombieTorsoOffset[i] = 20;
    Zombies.ZombieArmOffset[i] = 45;
}

// A zombie at 0 hit points or below is parked; its death is counted and heard once.
void HandleDeath(int32_t i) {
    if (Zombies.ZombieHP[i] > 0) {
        return;
    }
    Zombies.ZombieHP[i] = 0;
    Zombies.ZombieX[i] = kParkedX;
    if (Zombies.ZombieCounted[i] != 0) {
        return;
    }
    Zombies.ZombieCounted[i] = 1;
    State.DeadInRound += 1;
    State.Kills += 1;
    runtime::PlayEffect(kSoundDeathFirst + runtime::RandomUpTo(kSoundDeathLast - kSoundDeathFirst));
    if (State.DeadInRound == kTableSize) {
        FillZombieTable();
    }
}

// Arms (placed 20 px right of where they are drawn) touching the figure's body count
// towards the next bite.
void HandleArmContact(int32_t i) {
    const int32_t touching = runtime::SpritesTouch(
        Zombies.ZombieArmSprite[i], Zombies.ZombieX[i] - Zombies.ZombieArmOffset[i] + 20, kArmRow,
        kSpriteBodyRight - State.FacingLeft, State.PlayerX + 20, State.PlayerY - 30);
    if (touching == 0) {
        return;
    }
    State.BiteCounter += 1;
    if (State.BiteCounter == biteContacts) {
        runtime::PlayEffect(kSoundBite);
        State.Health -= runtime::RandomUpTo(50);
        State.BiteCounter = 0;
    }
}

}  // namespace

void SetBiteContacts(int32_t contacts) { biteContacts = contacts > 0 ? contacts : kBiteContacts; }

int32_t NextActiveZombies(int32_t current) {
    const int32_t next = current + 6;
    return next > 480 ? 495 : next;
}

void SetPlayWaiting(bool waiting) { playWaiting.store(waiting, std::memory_order_relaxed); }

void SpawnerStep() {
    runtime::SleepFor(400 + runtime::RandomUpTo(1000));
    // The horde grows only while it is played: a raise due while the player is away waits.
    while (playWaiting.load(std::memory_order_relaxed)) {
        runtime::SleepFor(kWaitingPollMs);
    }
    // Clamped before the store: the main thread must never see more than 495.
    const int32_t current = State.ActiveZombies.load(std::memory_order_relaxed);
    State.ActiveZombies.store(NextActiveZombies(current), std::memory_order_relaxed);
}

int32_t ZombieSpawner(int32_t) {
    for (;;) {
        SpawnerStep();
    }
}

void FillZombieTable() {
    for (int32_t i = 0; i < kTableSize; ++i) {
        if (runtime::RandomUpTo(1) == 1) {
            Zombies.ZombieX[i] = -runtime::RandomUpTo(3001);
        } else {
            Zombies.ZombieX[i] = 800 + runtime::RandomUpTo(3001);
        }
        Zombies.ZombieHP[i] = 200 + runtime::RandomUpTo(1000);
        if (runtime::RandomUpTo(1) == 1) {
            Zombies.ZombieHeadSprite[i] = kSpriteZombieHead0Right;
            Zombies.ZombieHeadVariant[i] = 0;
        } else {
            // The right-facing head of variant 1, as variant 0 starts with its right-facing one.
            Zombies.ZombieHeadSprite[i] = kSpriteZombieHead1Right;
            Zombies.ZombieHeadVariant[i] = 1;
        }
        Zombies.ZombieTorsoVariant[i] = runtime::RandomUpTo(1);
        Zombies.ZombieTorsoSprite[i] = kSpriteZombieTorso0Right;
        Zombies.ZombieCounted[i] = 0;
    }
}

void WalkZombies() {
    for (int32_t i = 0; InPlay(i); ++i) {
        if (Zombies.ZombieX[i] < State.PlayerX - 2) {
            WalkRight(i);
        } else if (Zombies.ZombieX[i] > State.PlayerX + 2) {
            WalkLeft(i);
        }
    }
}

void ZombieDeathsAndBites() {
    for (int32_t i = 0; InPlay(i); ++i) {
        HandleDeath(i);
        HandleArmContact(i);
    }
}

void DrawZombies() {
    // One batch for the whole horde: in a pile most pieces lie exactly on identical ones.
    static std::array<runtime::KeyedDraw, kTableSize * 4> draws;
    size_t count = 0;
    for (int32_t i = 0; InPlay(i); ++i) {
        const int32_t x = Zombies.ZombieX[i];
        draws[count++] = {Zombies.ZombieHeadSprite[i], x, kHeadRow};
        draws[count++] = {Zombies.ZombieTorsoSprite[i], x + Zombies.ZombieTorsoOffset[i],
                          kTorsoRow};
        draws[count++] = {Zombies.ZombieArmSprite[i], x - Zombies.ZombieArmOffset[i], kArmRow};
        draws[count++] = {Zombies.ZombieLegSprite[i], x, kLegRow};
    }
    runtime::DrawSpritesKeyed(draws.data(), count);
}

void RefillIfAllDead() {
    int32_t dead = 0;
    for (int32_t i = 0; i < kTableSize; ++i) {
        if (Zombies.ZombieHP[i] == 0) {
            ++dead;
        }
    }
    if (dead == kTableSize) {
        FillZombieTable();
    }
}

}  // namespace game
