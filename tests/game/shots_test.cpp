// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Shots: where pellets start, move and are tested, what a hit takes, and when a shot ends.
#include "game/shots.h"

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/screen/screen.h"
#include "tests/support/harness.h"

namespace {

using game::Pellets;
using game::State;
using game::Zombies;

constexpr int32_t kPelletColour = 0x30C0F0;
constexpr int32_t kSplashColour = 0x2020A0;

class ShotsTest : public harness::GameTest {
  protected:
    void SetUp() override {
        harness::GameTest::SetUp();
        harness::ClearHorde();
        harness::SolidSprite(game::kSpritePellet, 3, 3, kPelletColour);
        harness::SolidSprite(game::kSpriteZombieHead0Right, 90, 76, 0x00A000);
        harness::SolidSprite(game::kSpriteZombieTorso0Right, 90, 90, 0x006000);
        for (int32_t splash = game::kSpriteBloodFirst; splash <= game::kSpriteBloodLast; ++splash) {
            harness::SolidSprite(splash, 20, 20, kSplashColour);
        }
        harness::MouseAt(600, 400);
        runtime::ClearFrame(0);
    }

    // Every pellet gets the same steps.
    void SetSteps(int32_t dx, int32_t dy) {
        for (int32_t k = 0; k < 31; ++k) {
            game::SetPelletValue(Pellets.PelletStepX, k, dx);
            game::SetPelletValue(Pellets.PelletStepY, k, dy);
        }
    }

    // A zombie whose head and torso are the solid fixtures, torso straight under the head.
    void StandingTarget(int32_t i, int32_t x) {
        harness::PlaceZombie(i, x, 1000);
        Zombies.ZombieHeadSprite[i] = game::kSpriteZombieHead0Right;
        Zombies.ZombieTorsoSprite[i] = game::kSpriteZombieTorso0Right;
        Zombies.ZombieTorsoOffset[i] = 0;
    }
};

TEST_F(ShotsTest, PelletIsStoredOneStepAndTestedTwoStepsFromTheMuzzle) {
    game::FireShot();
    ASSERT_EQ(Pellets.PelletX.size(), 31u);
    EXPECT_EQ(Pellets.PelletX[0], "310");
    EXPECT_EQ(Pellets.PelletY[0], "450");
    EXPECT_EQ(State.ShotTargetX, 600);
    EXPECT_EQ(State.ShotTargetY, 400);
    SetSteps(10, 10);
    game::MovePellets();
    EXPECT_EQ(Pellets.PelletX[0], "320");
    EXPECT_EQ(Pellets.PelletY[0], "440");
    EXPECT_EQ(harness::PixelColour(330, 430), kPelletColour);
    EXPECT_EQ(harness::PixelColour(332, 432), kPelletColour);
    EXPECT_EQ(harness::PixelColour(329, 430), 0);
    EXPECT_EQ(harness::PixelColour(320, 440), 0);
}

TEST_F(ShotsTest, StepsStayInTheirRangesForEachBand) {
    struct Band {
        int32_t mouseY;
        int32_t lowest;
        int32_t highest;
    };
    // PlayerY 450: above 310 rises fast, below 510 sinks, in between -3..3.
    const Band bands[] = {{309, 9, 11}, {310, -3, 3}, {510, -3, 3}, {511, -9, -7}};
    for (const Band& band : bands) {
        game::EndShot();
        harness::MouseAt(600, band.mouseY);
        game::FireShot();
        for (int32_t k = 0; k < 31; ++k) {
            const int32_t dy = game::PelletValue(Pellets.PelletStepY, k);
            const int32_t dx = game::PelletValue(Pellets.PelletStepX, k);
            EXPECT_GE(dy, band.lowest) << band.mouseY;
            EXPECT_LE(dy, band.highest) << band.mouseY;
            EXPECT_GE(dx, 9);
            EXPECT_LE(dx, 11);
            const int32_t aimY = game::PelletValue(Pellets.PelletAimY, k);
            EXPECT_GE(aimY, band.mouseY - 10);
            EXPECT_LE(aimY, band.mouseY + 10);
        }
    }
}

TEST_F(ShotsTest, FacingLeftTheShotStartsAtPlayerXAndFliesLeft) {
    State.FacingLeft = 1;
    game::FireShot();
    for (int32_t k = 0; k < 31; ++k) {
        EXPECT_EQ(game::PelletValue(Pellets.PelletX, k), 250);
        EXPECT_LE(game::PelletValue(Pellets.PelletStepX, k), -9);
        EXPECT_GE(game::PelletValue(Pellets.PelletStepX, k), -11);
    }
}

TEST_F(ShotsTest, FiringWhileAShotIsInFlightChangesNothing) {
    game::FireShot();
    game::MovePellets();
    const std::vector<std::string> stepY = Pellets.PelletStepY;
    harness::MouseAt(300, 100);
    harness::Frame();
    game::FireShot();
    EXPECT_EQ(Pellets.PelletX.size(), 31u);
    EXPECT_EQ(Pellets.PelletStepY, stepY);
    EXPECT_EQ(State.ShotTargetX, 600);
    EXPECT_EQ(State.ShotTargetY, 400);
}

struct HitCase {
    const char* name;
    int32_t zombieX;
    int32_t pelletX;
    int32_t pelletY;
    int32_t hpLost;
    int32_t splashes;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public ShotsTest, public ::testing::WithParamInterface<HitCase> {};

// Head 90 x 76 at (x, 350); torso 90 x 90 at (x, 420); the pellet is 3 x 3.
TEST_P(HitTest, HeadTakesEightTorsoTwoAndXTenIsOutOfReach) {
    const HitCase& c = GetParam();
    StandingTarget(0, c.zombieX);
    game::HitZombies(c.pelletX, c.pelletY);
    EXPECT_EQ(Zombies.ZombieHP[0], 1000 - c.hpLost);
    const int32_t splashPixels = harness::CountColour(0, 300, 800, 300, kSplashColour);
    EXPECT_EQ(splashPixels > 0 ? (splashPixels > 20 * 20 ? 2 : 1) : 0, c.splashes);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, HitTest,
    ::testing::Values(HitCase{"Head", 400, 420, 360, 8, 1}, HitCase{"Torso", 400, 420, 450, 2, 1},
                      HitCase{"Both", 400, 420, 423, 10, 2}, HitCase{"Miss", 400, 300, 360, 0, 0},
                      HitCase{"BelowTorso", 400, 420, 510, 0, 0},
                      HitCase{"AtXTen", 10, 20, 360, 0, 0}, HitCase{"AtXEleven", 11, 20, 360, 8, 1},
                      HitCase{"PelletEdge", 400, 398, 360, 8, 1},
                      HitCase{"PelletOutside", 400, 397, 360, 0, 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(ShotsTest, AHitPelletFliesOnAndHitsAgainInTheNextFrame) {
    StandingTarget(0, 330);  // head 330..419 x 350..425
    game::FireShot();
    SetSteps(10, 0);
    for (int32_t k = 0; k < 31; ++k) {
        game::SetPelletValue(Pellets.PelletY, k, k == 0 ? 360 : 10);
    }
    game::MovePellets();  // tested at 330
    game::MovePellets();  // tested at 340
    EXPECT_EQ(Zombies.ZombieHP[0], 1000 - 16);
}

TEST_F(ShotsTest, AShotEndsWhenTheLastPelletLeavesAndGonePelletsHaveNoTurn) {
    StandingTarget(0, 790);  // just right of the screen edge for pellets flying past it
    game::FireShot();
    SetSteps(11, 0);
    // Pellet 0 goes off screen first; the rest 30 px behind.
    game::SetPelletValue(Pellets.PelletX, 0, 780);
    int32_t frames = 0;
    while (game::PelletGone[0] == 0 && frames < 10) {
        game::MovePellets();
        ++frames;
    }
    const int32_t hpWhenGone = Zombies.ZombieHP[0];
    EXPECT_EQ(State.PelletsGone, 1);
    EXPECT_EQ(game::PelletValue(Pellets.PelletX, 0), 780 + 11 * frames);
    // The gone pellet is neither moved nor tested again; the others are.
    for (int32_t k = 1; k < 31; ++k) {
        game::SetPelletValue(Pellets.PelletY, k, 10);
    }
    game::MovePellets();
    EXPECT_EQ(game::PelletValue(Pellets.PelletX, 0), 780 + 11 * frames);
    EXPECT_EQ(Zombies.ZombieHP[0], hpWhenGone);
    frames = 0;
    while (State.ShotTargetX != 0 && frames < 100) {
        game::MovePellets();
        ++frames;
    }
    EXPECT_EQ(State.ShotTargetY, 0);
    EXPECT_EQ(State.PelletsGone, 0);
    EXPECT_TRUE(Pellets.PelletX.empty());
    EXPECT_TRUE(Pellets.PelletStepY.empty());
    for (const int32_t flag : game::PelletGone) {
        EXPECT_EQ(flag, 0);
    }
    game::FireShot();  // a fresh shot in empty lists
    EXPECT_EQ(Pellets.PelletX.size(), 31u);
}

TEST_F(ShotsTest, AllPelletsOffScreenAtOnceEndTheShotInOneCall) {
    game::FireShot();
    SetSteps(10, 0);
    for (int32_t k = 0; k < 31; ++k) {
        game::SetPelletValue(Pellets.PelletX, k, 780);  // tested at 800: off screen
        game::SetPelletValue(Pellets.PelletY, k, 440);
    }
    StandingTarget(0, 780);  // head and torso around the off-screen test point
    game::MovePellets();
    EXPECT_EQ(State.ShotTargetX, 0);
    EXPECT_TRUE(Pellets.PelletX.empty());
    // Each pellet was tested once, at x 800 on the torso: 31 x -2.
    EXPECT_EQ(Zombies.ZombieHP[0], 1000 - 62);
}

}  // namespace
