// The spawner thread running beside the frame loop (its own program: the thread never ends).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "game/horde.h"
#include "game/state.h"
#include "runtime/process/process.h"
#include "tests/support/harness.h"

namespace {

// The spawner never ends: leave the process before static destructors run under it, as the
// program itself does.
void LeaveWithoutDestructors() {
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

TEST(SpawnerThread, LetsSixMoreEntriesIntoPlayWhileFramesRun) {
    std::atexit(LeaveWithoutDestructors);
    harness::StartGame({.seed = 99, .spawner = true});
    // On a busy machine an instrumented start-up can outlast the spawner's first pause, so
    // its first raise may already have landed.
    const int32_t initial = game::ActiveZombiesNow();
    EXPECT_TRUE(initial == 0 || initial == 6) << initial;
    // The first raise comes after 400..1400 ms; run frames until it has landed.
    int32_t frames = 0;
    while (game::ActiveZombiesNow() == 0 && frames < 5000) {
        harness::Frame();
        runtime::SleepFor(1);
        ++frames;
    }
    const int32_t active = game::ActiveZombiesNow();
    EXPECT_GE(active, 6);
    EXPECT_EQ(active % 6, 0);
    harness::Frame();
    // Entry 11 is in play now: it has walked and carries its arms.
    EXPECT_NE(game::Zombies.ZombieArmSprite[11], 0);
}

// Frames, 5 ms apart, for about `ms` of the clock; false once ActiveZombies has moved off
// `from`.
bool FramesWhileItStays(int32_t from, int32_t ms) {
    for (int32_t waited = 0; waited < ms; waited += 5) {
        harness::Frame();
        if (game::ActiveZombiesNow() != from) {
            return false;
        }
        runtime::SleepFor(5);
    }
    return true;
}

TEST(SpawnerThread, RaisesNothingWhileThePlayerIsAwayAndGoesOnWhenBack) {
    std::atexit(LeaveWithoutDestructors);
    harness::StartGame({.seed = 7, .spawner = true});
    harness::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    harness::Frame();
    const int32_t away = game::ActiveZombiesNow();
    // Well past the longest pause between two raises (1400 ms): none may land.
    EXPECT_TRUE(FramesWhileItStays(away, 3000)) << "raised from " << away << " to "
                                                << game::ActiveZombiesNow() << " while away";
    harness::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(FramesWhileItStays(away, 5000)) << "no raise within 5 s of the return";
    EXPECT_EQ(game::ActiveZombiesNow(), game::NextActiveZombies(away));
}

}  // namespace
