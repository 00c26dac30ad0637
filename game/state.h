// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The game's shared data: the GameState record, the ZombieTable, the pellet flags and lists.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Entries of the horde table and of PelletGone (indices 0..500).
constexpr int32_t kTableSize = 501;

// The plain scalar fields of GameState; zero-filled as one block at start-up.
struct GameScalars {
    int32_t PlayerX;
    int32_t PlayerY;
    int32_t ScreenWidth;
    int32_t ScreenHeight;
    int32_t Health;
    int32_t Kills;
    int32_t DeadInRound;
    int32_t BiteCounter;
    int32_t FacingLeft;
    int16_t AimDX;  // stored truncated to 16 bits, read sign-extended
    int16_t AimDY;
    int32_t AimAngle;
    int32_t JumpState;  // 0 ground, 1 rising, 2 falling, 3 second rise
    int32_t DoubleJumpUsed;
    int32_t StepCounter;
    int32_t LegFrame;
    int32_t FiringPose;
    int32_t ShotLock;
    int32_t ShotTimer;
    int32_t ShotTargetX;
    int32_t ShotTargetY;
    int32_t PelletsGone;
    int32_t HealthColour;
    int32_t GameOver;
    int32_t SongCounter;
    int32_t SongPick;
};

// The one global record of the game. ActiveZombies is the only field the spawner thread
// writes; every other field belongs to the main thread.
struct GameState : GameScalars {
    std::atomic<int32_t> ActiveZombies{0};
    std::string HeadChoice;
    std::string BodyChoice;
    std::string SongFile;
};

// One column of the table (and PelletGone), indexed by entry numbers as the rules count
// them: signed 32-bit, 0..500.
struct ZombieColumn : std::array<int32_t, kTableSize> {
    using Entries = std::array<int32_t, kTableSize>;
    int32_t& operator[](int32_t i) { return Entries::operator[](static_cast<size_t>(i)); }
    const int32_t& operator[](int32_t i) const {
        return Entries::operator[](static_cast<size_t>(i));
    }
};

// Thirteen parallel arrays, one entry per zombie.
struct ZombieTable {
    ZombieColumn ZombieX;
    ZombieColumn ZombieHP;
    ZombieColumn ZombieCounted;
    ZombieColumn ZombieHeadVariant;
    ZombieColumn ZombieTorsoVariant;
    ZombieColumn ZombieHeadSprite;
    ZombieColumn ZombieTorsoSprite;
    ZombieColumn ZombieArmSprite;
    ZombieColumn ZombieLegSprite;
    ZombieColumn ZombieStepFrame;
    ZombieColumn ZombieStepTicks;
    ZombieColumn ZombieTorsoOffset;
    ZombieColumn ZombieArmOffset;
};

// The shot in flight: one element per pellet, each number kept as decimal text.
struct PelletLists {
    std::vector<std::string> PelletX;
    std::vector<std::string> PelletY;
    std::vector<std::string> PelletStepX;
    std::vector<std::string> PelletStepY;
    std::vector<std::string> PelletAimY;
};

extern GameState State;
extern ZombieTable Zombies;
extern ZombieColumn PelletGone;
extern PelletLists Pellets;

// Start-up step 1: every GameState field to 0 or empty.
void ZeroFillGameState();

// Start-up step 6: empty pellet lists (with room for one shot), zeroed arrays.
void CreateTables();

// Demo recording and playback see every read of ActiveZombies by the main thread: the hook
// gets the value read and returns the one the game goes on with. Set while no game runs.
using ActiveZombiesHook = int32_t (*)(int32_t read);
extern ActiveZombiesHook ActiveZombiesWatch;

// ActiveZombies as the main thread reads it, afresh at each call.
inline int32_t ActiveZombiesNow() {
    const int32_t read = State.ActiveZombies.load(std::memory_order_relaxed);
    return ActiveZombiesWatch != nullptr ? ActiveZombiesWatch(read) : read;
}

// Element k of a pellet list as a number, and a number written into it.
int32_t PelletValue(const std::vector<std::string>& list, int32_t k);
void SetPelletValue(std::vector<std::string>& list, int32_t k, int32_t value);
void AppendPelletValue(std::vector<std::string>& list, int32_t value);

}  // namespace game
