// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A long headless run with seeded random input and the spawner thread running, checking the
// game's invariants after every frame and that the heap does not grow (its own program: the
// spawner thread never ends).
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game/state.h"
#include "runtime/process/process.h"
#include "runtime/sound/midi_engine_testing.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's own count (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using game::State;
using game::Zombies;

// The spawner never ends: leave the process before static destructors run under it, as the
// program itself does.
void LeaveWithoutDestructors() {
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

// The sanitizer trees run fewer iterations (tools/test.sh sets the count).
int64_t IterationCount() {
    const char* text = std::getenv("VEXMOOR_SOAK_ITERATIONS");
    const int64_t count = text != nullptr ? std::atoll(text) : 0;
    return count > 0 ? count : 200000;
}

// Bytes the program holds on the heap. The sanitizers replace malloc, so there their own
// count is the one that sees every allocation.
int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Blocks in use in the arenas and blocks mapped on their own: after a large block is
    // freed, malloc serves blocks of that size from the arena instead, so only the sum is
    // steady.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool OneOf(int32_t value, std::initializer_list<int32_t> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The first entry whose pictures or walking bookkeeping are not ones the horde code makes
// (0 is "not walked yet"), or -1.
int32_t FirstStrangeEntry() {
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        const bool pictures =
            OneOf(Zombies.ZombieHeadSprite[i], {32, 34, 39, 40}) &&
            OneOf(Zombies.ZombieTorsoSprite[i], {31, 33, 37, 38}) &&
            OneOf(Zombies.ZombieArmSprite[i], {0, 35, 36}) &&
            (Zombies.ZombieLegSprite[i] == 0 ||
             (Zombies.ZombieLegSprite[i] >= 21 && Zombies.ZombieLegSprite[i] <= 26));
        const bool walking = Zombies.ZombieStepFrame[i] >= 0 && Zombies.ZombieStepFrame[i] <= 2 &&
                             Zombies.ZombieStepTicks[i] >= 0 && Zombies.ZombieStepTicks[i] < 15 &&
                             OneOf(Zombies.ZombieTorsoOffset[i], {0, -20, 20}) &&
                             OneOf(Zombies.ZombieArmOffset[i], {0, -5, 45}) &&
                             OneOf(Zombies.ZombieCounted[i], {0, 1});
        if (!pictures || !walking) {
            return i;
        }
    }
    return -1;
}

// Pellet flags set only for the 31 pellets of a shot, and the lists empty or one whole shot.
bool PelletsConsistent() {
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        if (game::PelletGone[i] != 0 && (i >= 31 || game::PelletGone[i] != 1)) {
            return false;
        }
    }
    const size_t size = game::Pellets.PelletX.size();
    return (size == 0 || size == 31) && game::Pellets.PelletY.size() == size &&
           game::Pellets.PelletAimY.size() == size && game::Pellets.PelletStepX.size() == size &&
           game::Pellets.PelletStepY.size() == size;
}

// Random input as a player would give it: keys and buttons held for a while, the mouse
// swept about. Never Escape.
class RandomPlayer {
  public:
    void Act() {
        Toggle(SDL_SCANCODE_A, aHeld_, 40);
        Toggle(SDL_SCANCODE_D, dHeld_, 40);
        Toggle(SDL_SCANCODE_W, wHeld_, 25);
        ToggleButton(1, leftHeld_, 20);
        ToggleButton(2, rightHeld_, 60);
        if (Chance(3)) {
            std::uniform_int_distribution<int32_t> step(-40, 40);
            harness::MouseMotion(step(random_), step(random_));
        }
    }

  private:
    bool Chance(int32_t oneIn) {
        return std::uniform_int_distribution<int32_t>(1, oneIn)(random_) == 1;
    }

    void Toggle(int32_t key, bool& held, int32_t oneIn) {
        if (Chance(oneIn)) {
            held = !held;
            held ? harness::KeyDown(key) : harness::KeyUp(key);
        }
    }

    void ToggleButton(int32_t button, bool& held, int32_t oneIn) {
        if (Chance(oneIn)) {
            held = !held;
            held ? harness::ButtonDown(button) : harness::ButtonUp(button);
        }
    }

    std::mt19937 random_{4242};
    bool aHeld_ = false;
    bool dHeld_ = false;
    bool wHeld_ = false;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
};

// Games follow each other until the iterations are used up, between the two measured ones:
// the horde grows from 0, or starts near its top so that the full-table paths run while the
// spawner keeps raising. A game ends a while after it is over.
constexpr int32_t kGameOverFrames = 300;
constexpr int64_t kFramesPerGame = 25000;
// The heap is compared at the same point of two games: kMeasuredAfter iterations into the
// first game and into a closing game started like it. In these two the horde is kept out of
// play, so that neither can be over when measured, however fast the machine runs the frames:
// an over game holds its frozen game-over picture as well.
constexpr int64_t kMeasuredAfter = 1000;
constexpr uint32_t kFirstSeed = 1000;
// Heap allowed above the first figure: SDL's event queue keeps the entries of its largest
// burst and the mixer's synthesizer keeps the voices of its fullest chord.
constexpr int64_t kHeapTolerance = 64 * 1024;

struct SoakRun {
    RandomPlayer player;
    int64_t done = 0;
    int64_t framesAtTop = 0;
    int32_t games = 0;
};

// 480 in play, then the spawner's next raise, which clamps to 495. A raise that was under way
// while 480 was stored can overwrite it; then it is stored again.
void StartNearTheTop() {
    for (int32_t attempt = 0; attempt < 5 && game::ActiveZombiesNow() != 495; ++attempt) {
        harness::SetActiveZombies(480);
        for (int32_t waited = 0; waited < 2000 && game::ActiveZombiesNow() != 495; waited += 10) {
            runtime::SleepFor(10);
        }
    }
}

// The soundfont loads in the background, and the song's instruments load their samples as
// its first notes are rendered; on a busy machine either may still be under way after the
// first thousand iterations, so both measurements wait until the music is rendered ahead.
void WaitForTheSynthesiser() {
    for (int32_t waited = 0; waited < 20000 && !runtime::MidiEngineRenderedAhead(); waited += 10) {
        runtime::SleepFor(10);
    }
}

// One game of at most `frames` iterations, checking after each one; the heap in use after
// kMeasuredAfter of them goes to *heap.
enum class Horde { kOutOfPlay, kFromZero, kNearTheTop };

void PlayGame(SoakRun& run, uint32_t seed, Horde horde, int64_t frames, int64_t* heap) {
    harness::StartGame({.seed = seed, .spawner = true});
    if (horde == Horde::kNearTheTop) {
        StartNearTheTop();
    }
    ++run.games;
    int32_t health = State.Health;
    int32_t overFor = 0;
    for (int64_t frame = 0; frame < frames && overFor < kGameOverFrames; ++frame, ++run.done) {
        if (horde == Horde::kOutOfPlay) {
            harness::SetActiveZombies(-6);  // undoes the spawner's raises
        }
        run.player.Act();
        ASSERT_TRUE(harness::Frame()) << "iteration " << run.done;
        const int32_t active = game::ActiveZombiesNow();
        ASSERT_GE(active, -6) << "iteration " << run.done;
        ASSERT_LE(active, 495) << "iteration " << run.done;
        ASSERT_LE(active + 5, game::kTableSize - 1) << "iteration " << run.done;
        ASSERT_GE(State.PelletsGone, 0) << "iteration " << run.done;
        ASSERT_LE(State.PelletsGone, 31) << "iteration " << run.done;
        ASSERT_LE(State.Health, health) << "iteration " << run.done;
        health = State.Health;
        ASSERT_EQ(FirstStrangeEntry(), -1) << "iteration " << run.done;
        ASSERT_TRUE(PelletsConsistent()) << "iteration " << run.done;
        run.framesAtTop += active == 495 ? 1 : 0;
        overFor += State.GameOver != 0 ? 1 : 0;
        if (frame + 1 == kMeasuredAfter && heap != nullptr) {
            WaitForTheSynthesiser();
            *heap = HeapInUse();
        }
    }
}

TEST(Soak, InvariantsHoldAndHeapStaysFlatOverAHeadlessRun) {
    std::atexit(LeaveWithoutDestructors);
    // The shipped songs beside the program, as an installed game has them.
    music_test::ScratchFolder folder;
    std::filesystem::copy(music_test::RepositoryRoot() / "SFX", folder.path() / "SFX",
                          std::filesystem::copy_options::recursive);

    const int64_t iterations = std::max(IterationCount(), 4 * kMeasuredAfter);
    SoakRun run;
    int64_t first = -1;
    ASSERT_NO_FATAL_FAILURE(PlayGame(run, kFirstSeed, Horde::kOutOfPlay, kMeasuredAfter, &first));
    while (run.done < iterations - kMeasuredAfter) {
        const int64_t left = iterations - kMeasuredAfter - run.done;
        const Horde horde = run.games % 2 == 1 ? Horde::kNearTheTop : Horde::kFromZero;
        ASSERT_NO_FATAL_FAILURE(PlayGame(run, kFirstSeed + static_cast<uint32_t>(run.games), horde,
                                         std::min(left, kFramesPerGame), nullptr));
    }
    int64_t last = -1;
    ASSERT_NO_FATAL_FAILURE(PlayGame(run, kFirstSeed, Horde::kOutOfPlay, kMeasuredAfter, &last));
    std::printf(
        "soak: %lld iterations in %d games, %lld of them with 495 in play; heap %lld "
        "bytes %lld iterations into the first game, %lld into the last\n",
        static_cast<long long>(run.done), run.games, static_cast<long long>(run.framesAtTop),
        static_cast<long long>(first), static_cast<long long>(kMeasuredAfter),
        static_cast<long long>(last));
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    EXPECT_LE(last - first, kHeapTolerance);
    // The games started near the top did play with the table full.
    EXPECT_GT(run.framesAtTop, 0);
}

}  // namespace
