// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Whole frame loop iterations, headless and unpaced, in a mid-game and a late-game scene,
// set against the floor every frame pays: one ClearFrame plus one full-screen DrawSprite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/catalogue.h"
#include "game/horde.h"
#include "game/loop.h"
#include "game/shots.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"

namespace {

using namespace game;

constexpr int32_t kFramesPerScene = 20;  // the scene is set up again after this many frames
constexpr int32_t kToughHP = 1 << 30;    // nobody dies during a measurement

// An entry walking (or standing) at x with the pictures it has after its first step.
void PlaceWalker(int32_t i, int32_t x) {
    const bool walksRight = x < State.PlayerX;
    Zombies.ZombieX[i] = x;
    Zombies.ZombieHP[i] = kToughHP;
    Zombies.ZombieCounted[i] = 0;
    Zombies.ZombieHeadSprite[i] = walksRight ? kSpriteZombieHead0Right : kSpriteZombieHead0Left;
    Zombies.ZombieTorsoSprite[i] = walksRight ? kSpriteZombieTorso0Right : kSpriteZombieTorso0Left;
    Zombies.ZombieArmSprite[i] = walksRight ? kSpriteZombieArmsRight : kSpriteZombieArmsLeft;
    Zombies.ZombieLegSprite[i] = walksRight ? kSpriteLegsRight + 1 : kSpriteLegsLeft;
    Zombies.ZombieTorsoOffset[i] = walksRight ? -20 : 20;
    Zombies.ZombieArmOffset[i] = walksRight ? -5 : 45;
}

// The figure on the ground aiming right, full health, a fresh table, a shot just fired
// whose pellets are moved `advance` frames on.
void BaseScene(int32_t advance) {
    State.PlayerX = 250;
    State.PlayerY = 450;
    State.Health = kToughHP;
    State.GameOver = 0;
    State.FiringPose = 0;
    State.ShotLock = 1;  // the frame's own trigger stays quiet
    game::FillZombieTable();
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        Zombies.ZombieHP[i] = kToughHP;
    }
    runtime::PlaceMouse(600, 400);
    game::EndShot();
    game::FireShot();
    for (int32_t k = 0; k < 31; ++k) {
        const int32_t dx = game::PelletValue(game::Pellets.PelletStepX, k);
        game::SetPelletValue(game::Pellets.PelletX, k,
                             game::PelletValue(game::Pellets.PelletX, k) + advance * dx);
    }
}

// 120 entries in play: 40 on screen, 40 far left, 40 far right.
void MidGameScene() {
    BaseScene(0);
    State.ActiveZombies.store(114);
    for (int32_t k = 0; k < 40; ++k) {
        PlaceWalker(k, 20 + 18 * k);
        PlaceWalker(40 + k, -2000 - 10 * k);
        PlaceWalker(80 + k, 2000 + 10 * k);
    }
}

// All 501 in play, 300 piled up at the figure biting, the rest coming in; the shot has
// already passed the pile (`advance` frames on) or just leaves the muzzle inside it (0).
void LateGameScene(int32_t advance) {
    BaseScene(advance);
    State.ActiveZombies.store(495);
    for (int32_t i = 0; i < 300; ++i) {
        PlaceWalker(i, State.PlayerX - 2 + i % 5);
    }
    for (int32_t i = 300; i < game::kTableSize; ++i) {
        PlaceWalker(i, i % 2 == 0 ? -1500 + 7 * i : 900 + 7 * i);
    }
}

template <void (*Scene)()>
void RunScene(benchmark::State& bench) {
    int32_t frames = kFramesPerScene;
    for (auto _ : bench) {
        if (frames == kFramesPerScene) {
            bench.PauseTiming();
            Scene();
            frames = 0;
            bench.ResumeTiming();
        }
        benchmark::DoNotOptimize(game::RunIteration());
        ++frames;
    }
}

void LateGamePastThePile() { LateGameScene(12); }

void BM_MidGameIteration(benchmark::State& bench) { RunScene<MidGameScene>(bench); }

void BM_LateGameIteration(benchmark::State& bench) { RunScene<LateGamePastThePile>(bench); }

// The one frame in which a fresh shot leaves the muzzle inside the pile of 300.
void BM_LateGameShotIntoThePile(benchmark::State& bench) {
    for (auto _ : bench) {
        bench.PauseTiming();
        LateGameScene(0);
        bench.ResumeTiming();
        benchmark::DoNotOptimize(game::RunIteration());
    }
}

void BM_FloorClearAndBackground(benchmark::State& bench) {
    for (auto _ : bench) {
        runtime::ClearFrame(0);
        runtime::DrawSprite(kSpriteBackground, 0, 0);
    }
}

BENCHMARK(BM_FloorClearAndBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGameIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateGameIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateGameShotIntoThePile)->Unit(benchmark::kMicrosecond);

// Keeps each run's mean time per iteration (microseconds) for the ratios at the end.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> micros;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            micros[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    game::StartOptions options;
    options.fixedSeed = true;
    options.seed = 7;
    options.framePacing = false;
    options.startSpawner = false;
    game::StartUp(options);
    if (runtime::SpriteWidth(kSpriteBackground) != 800) {
        std::printf("note: no 800 x 600 background sprite; the floor measures ClearFrame only\n");
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.micros["BM_FloorClearAndBackground"];
    const double mid = reporter.micros["BM_MidGameIteration"];
    const double late = reporter.micros["BM_LateGameIteration"];
    const double pile = reporter.micros["BM_LateGameShotIntoThePile"];
    constexpr double kQuarterFrameMicros = 1e6 / 60.0 / 4.0;
    std::printf("floor (ClearFrame + full-screen DrawSprite): %.1f us\n", floor);
    const auto verdict = [](double ratio, double target) {
        return ratio <= target ? "met" : "MISSED";
    };
    std::printf("mid-game iteration: %.1f us = %.2f x floor (target <= 3.5: %s)\n", mid,
                mid / floor, verdict(mid / floor, 3.5));
    std::printf(
        "late-game iteration: %.1f us = %.2f x floor (target <= 4: %s), %.2f of a "
        "quarter 60 Hz frame (%.0f us)\n",
        late, late / floor, verdict(late / floor, 4), late / kQuarterFrameMicros,
        kQuarterFrameMicros);
    std::printf(
        "late-game frame of a shot fired into the pile: %.1f us = %.2f x floor (target "
        "<= 4: %s), %.2f of a quarter frame\n",
        pile, pile / floor, verdict(pile / floor, 4), pile / kQuarterFrameMicros);
    std::fflush(nullptr);
    std::_Exit(0);
}
