// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Replays of the horde: walking and standing, leg frames, deaths counted once, the refill,
// bites, and the spawner's clamp.
#include "game/horde.h"

#include <vector>

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_testing.h"
#include "tests/support/harness.h"

namespace {

using namespace game;

int32_t DeathCriesHeard() {
    int32_t heard = 0;
    for (int32_t cry = kSoundDeathFirst; cry <= kSoundDeathLast; ++cry) {
        heard += runtime::EffectPlayCount(cry);
    }
    return heard;
}

class HordeTest : public harness::GameTest {
  protected:
    void SetUp() override {
        harness::GameTest::SetUp();
        harness::ClearHorde();
        harness::MouseAt(600, 300);  // aim right: the figure's body is sprite 15
    }

    // Only entries 0..count-1 in play.
    void InPlay(int32_t count) { harness::SetActiveZombies(count - 6); }
};

struct StandCase {
    int32_t offset;  // ZombieX - PlayerX
    int32_t move;
};

void PrintTo(const StandCase& c, std::ostream* os) { *os << "offset " << c.offset; }

class StandOrWalkTest : public HordeTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandOrWalkTest, WithinTwoPixelsOfTheFigureAZombieStands) {
    InPlay(1);
    harness::PlaceZombie(0, State.PlayerX + GetParam().offset, 1000);
    harness::Frame();
    EXPECT_EQ(Zombies.ZombieX[0], State.PlayerX + GetParam().offset + GetParam().move);
}

INSTANTIATE_TEST_SUITE_P(Offsets, StandOrWalkTest,
                         ::testing::Values(StandCase{-3, 1}, StandCase{-2, 0}, StandCase{0, 0},
                                           StandCase{2, 0}, StandCase{3, -1}));

TEST_F(HordeTest, OnlyEntriesUpToActivePlusFiveWalk) {
    InPlay(6);
    for (int32_t i = 0; i < 8; ++i) {
        harness::PlaceZombie(i, -1000, 1000);
    }
    harness::Frame();
    EXPECT_EQ(Zombies.ZombieX[5], -999);
    EXPECT_EQ(Zombies.ZombieX[6], -1000);
    EXPECT_EQ(Zombies.ZombieArmSprite[6], 0);
}

TEST_F(HordeTest, WalkingSetsPicturesAndLegFramesChangeEvery15Steps) {
    InPlay(2);
    harness::PlaceZombie(0, -1000, 1000);  // walks right
    harness::PlaceZombie(1, 3000, 1000);   // walks left
    Zombies.ZombieHeadVariant[0] = 1;
    Zombies.ZombieTorsoVariant[0] = 1;
    Zombies.ZombieHeadVariant[1] = 0;
    Zombies.ZombieTorsoVariant[1] = 0;
    std::vector<int32_t> right;
    std::vector<int32_t> left;
    for (int32_t k = 0; k < 46; ++k) {
        harness::Frame();
        right.push_back(Zombies.ZombieLegSprite[0]);
        left.push_back(Zombies.ZombieLegSprite[1]);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0},  {14, 0}, {15, 1}, {29, 1},
                                                               {30, 2}, {44, 2}, {45, 0}};
    for (const auto& [frame, legFrame] : expected) {
        // Walking right, zombies wear the right legs' frames 1..3; left, frames 0..2.
        EXPECT_EQ(right[frame], kSpriteLegsRight + 1 + legFrame) << "frame " << frame;
        EXPECT_EQ(left[frame], kSpriteLegsLeft + legFrame) << "frame " << frame;
    }
    EXPECT_EQ(Zombies.ZombieHeadSprite[0], kSpriteZombieHead1Right);
    EXPECT_EQ(Zombies.ZombieTorsoSprite[0], kSpriteZombieTorso1Right);
    EXPECT_EQ(Zombies.ZombieArmSprite[0], kSpriteZombieArmsRight);
    EXPECT_EQ(Zombies.ZombieTorsoOffset[0], -20);
    EXPECT_EQ(Zombies.ZombieArmOffset[0], -5);
    EXPECT_EQ(Zombies.ZombieHeadSprite[1], kSpriteZombieHead0Left);
    EXPECT_EQ(Zombies.ZombieTorsoSprite[1], kSpriteZombieTorso0Left);
    EXPECT_EQ(Zombies.ZombieArmSprite[1], kSpriteZombieArmsLeft);
    EXPECT_EQ(Zombies.ZombieTorsoOffset[1], 20);
    EXPECT_EQ(Zombies.ZombieArmOffset[1], 45);
}

TEST_F(HordeTest, AKillIsCountedHeardAndParkedOnce) {
    InPlay(2);
    harness::PlaceZombie(0, 600, 0);    // exactly 0 counts as dead
    harness::PlaceZombie(1, 700, -15);  // below 0 too, set back to 0
    const int32_t cries = DeathCriesHeard();
    harness::Frame();
    EXPECT_EQ(State.Kills, 2);
    EXPECT_EQ(State.DeadInRound, 2);
    EXPECT_EQ(DeathCriesHeard(), cries + 2);
    for (const int32_t i : {0, 1}) {
        EXPECT_EQ(Zombies.ZombieX[i], -200);
        EXPECT_EQ(Zombies.ZombieHP[i], 0);
        EXPECT_EQ(Zombies.ZombieCounted[i], 1);
    }
    harness::Frames(5);  // parked: walked a pixel and put back each frame, never recounted
    EXPECT_EQ(State.Kills, 2);
    EXPECT_EQ(DeathCriesHeard(), cries + 2);
    EXPECT_EQ(Zombies.ZombieX[0], -200);
}

// Every entry dead and counted, except those listed as still alive.
void KillAllBut(const std::vector<int32_t>& alive) {
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        Zombies.ZombieX[i] = -200;
        Zombies.ZombieHP[i] = 0;
        Zombies.ZombieCounted[i] = 1;
    }
    for (const int32_t i : alive) {
        harness::PlaceZombie(i, -3000, 1000);
    }
}

bool TableIsFresh() {
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        if (Zombies.ZombieHP[i] < 200 || Zombies.ZombieCounted[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(HordeTest, The501stDeathRefillsTheTableAtOnce) {
    harness::SetActiveZombies(495);
    KillAllBut({});
    Zombies.ZombieHP[300] = -3;  // the last one, dying this frame
    Zombies.ZombieCounted[300] = 0;
    State.DeadInRound = 500;
    State.Kills = 500;
    harness::Frame();
    EXPECT_EQ(State.DeadInRound, 501);
    EXPECT_EQ(State.Kills, 501);
    EXPECT_TRUE(TableIsFresh());
}

TEST_F(HordeTest, LaterTablesRefillWhenEveryEntryIsAtExactlyZero) {
    harness::SetActiveZombies(495);
    KillAllBut({7});
    State.DeadInRound = 1200;
    harness::Frame();
    EXPECT_FALSE(TableIsFresh());  // one still alive: no refill
    Zombies.ZombieHP[7] = 0;       // dies now: counted, then every entry is at 0
    Zombies.ZombieCounted[7] = 0;
    harness::Frame();
    EXPECT_EQ(State.DeadInRound, 1201);
    EXPECT_TRUE(TableIsFresh());
}

TEST_F(HordeTest, TheHundredthArmContactBitesAndCountingGoesOn) {
    harness::SolidSprite(kSpriteBodyRight, 90, 90, 0x808080);
    harness::SolidSprite(kSpriteZombieArmsRight, 145, 45, 0x4040C0);
    InPlay(3);
    for (const int32_t i : {0, 1, 2}) {
        // Standing at the figure with arms already out, as after walking up to it.
        harness::PlaceZombie(i, State.PlayerX, 1000);
        Zombies.ZombieArmSprite[i] = kSpriteZombieArmsRight;
        Zombies.ZombieArmOffset[i] = -5;
    }
    State.BiteCounter = 95;
    const int32_t bites = runtime::EffectPlayCount(kSoundBite);
    harness::Frame();
    EXPECT_EQ(State.BiteCounter, 98);
    EXPECT_EQ(runtime::EffectPlayCount(kSoundBite), bites);
    EXPECT_EQ(State.Health, 2000);
    harness::Frame();  // 99, 100: bite, then 1
    EXPECT_EQ(State.BiteCounter, 1);
    EXPECT_EQ(runtime::EffectPlayCount(kSoundBite), bites + 1);
    EXPECT_GE(State.Health, 2000 - 50);
    EXPECT_LE(State.Health, 2000);
}

TEST_F(HordeTest, ArmsAreTestedTwentyPixelsRightOfWhereTheyAreDrawn) {
    harness::SolidSprite(kSpriteBodyRight, 90, 90, 0x808080);
    harness::SolidSprite(kSpriteZombieArmsRight, 145, 45, 0x4040C0);
    InPlay(1);
    // Body at 270..359; arms tested from x + 5 + 20, 145 wide.
    const std::pair<int32_t, int32_t> cases[] = {{101, 1}, {100, 0}, {334, 1}, {335, 0}};
    for (const auto& [x, contacts] : cases) {
        State.BiteCounter = 0;
        harness::PlaceZombie(0, x, 1000);
        Zombies.ZombieArmSprite[0] = kSpriteZombieArmsRight;
        Zombies.ZombieArmOffset[0] = -5;
        game::ZombieDeathsAndBites();
        EXPECT_EQ(State.BiteCounter, contacts) << "zombie at " << x;
    }
}

TEST(Spawner, RaisesBySixAndClampsPast480To495) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 6},     {6, 12},    {474, 480},
                                                 {480, 495}, {495, 495}, {489, 495}};
    for (const auto& [current, next] : cases) {
        EXPECT_EQ(game::NextActiveZombies(current), next) << current;
    }
}

TEST(Spawner, OneStepStoresTheClampedValue) {
    game::State.ActiveZombies.store(480);
    game::SpawnerStep();
    EXPECT_EQ(game::State.ActiveZombies.load(), 495);
    game::SpawnerStep();
    EXPECT_EQ(game::State.ActiveZombies.load(), 495);
}

}  // namespace
