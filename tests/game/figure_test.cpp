// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Replays of what the player steers: jumps, walking and running, the trigger, facing and
// aim angles, and the mouse limits.
#include <SDL.h>

#include <vector>

#include "game/catalogue.h"
#include "game/player.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_testing.h"
#include "tests/support/harness.h"

namespace {

using game::State;

class PlayerTest : public harness::GameTest {
  protected:
    void SetUp() override {
        harness::GameTest::SetUp();
        harness::ClearHorde();  // nothing walks in or bites during these replays
        harness::MouseAt(600, 300);
    }

    // Taps W: one frame held, released before the next frame, which starts the jump.
    void TapW() {
        harness::KeyDown(SDL_SCANCODE_W);
        harness::Frame();
        harness::KeyUp(SDL_SCANCODE_W);
    }

    // PlayerY after each of n frames.
    std::vector<int32_t> HeightsOver(int32_t n) {
        std::vector<int32_t> heights;
        for (int32_t k = 0; k < n; ++k) {
            harness::Frame();
            heights.push_back(State.PlayerY);
        }
        return heights;
    }
};

TEST_F(PlayerTest, PlainJumpRisesThreeTurnsInFrame51AndLands38FramesLater) {
    TapW();
    EXPECT_EQ(State.PlayerY, 450);  // held: no jump yet
    const std::vector<int32_t> heights = HeightsOver(51 + 38);
    EXPECT_EQ(heights[0], 447);
    EXPECT_EQ(heights[1], 444);
    EXPECT_EQ(heights[49], 300);
    EXPECT_EQ(heights[50], 301);  // 297, then falling in the same frame
    EXPECT_EQ(heights[51], 305);
    EXPECT_EQ(heights[50 + 37], 449);
    EXPECT_EQ(heights[50 + 38], 450);
    EXPECT_EQ(State.JumpState, 0);
}

TEST_F(PlayerTest, HoldingWWhileRisingGivesTheSecondRiseInTheSameFrame) {
    TapW();
    HeightsOver(2);
    EXPECT_EQ(State.PlayerY, 444);
    harness::KeyDown(SDL_SCANCODE_W);
    harness::Frame();
    EXPECT_EQ(State.PlayerY, 438);  // 3 rising plus 3 of the second rise
    EXPECT_EQ(State.JumpState, 3);
    EXPECT_EQ(State.DoubleJumpUsed, 1);
    int32_t frames = 0;
    while (State.JumpState == 3 && frames < 200) {
        harness::Frame();
        ++frames;
    }
    EXPECT_EQ(State.PlayerY, 202);  // 198 is below 200: falls 4 in the same frame
    // Still held after the second rise: W does nothing more until landing.
    const std::vector<int32_t> falling = HeightsOver(10);
    EXPECT_EQ(falling.back(), 242);
    EXPECT_EQ(State.JumpState, 2);
}

TEST_F(PlayerTest, WPressedWhileFallingStartsTheSecondRiseInTheNextFrame) {
    TapW();
    HeightsOver(51);
    ASSERT_EQ(State.JumpState, 2);
    harness::KeyDown(SDL_SCANCODE_W);
    harness::Frame();
    EXPECT_EQ(State.PlayerY, 305);
    EXPECT_EQ(State.JumpState, 3);
    harness::Frame();
    EXPECT_EQ(State.PlayerY, 302);
    EXPECT_EQ(State.DoubleJumpUsed, 1);
}

TEST_F(PlayerTest, WReleasedInTheAirStartsNoJumpButReleasedOnTheGroundDoes) {
    TapW();
    HeightsOver(60);
    ASSERT_EQ(State.JumpState, 2);
    TapW();  // DoubleJumpUsed is 0: holding it starts the second rise
    harness::Frame();
    const int32_t afterRelease = State.PlayerY;
    HeightsOver(150);
    ASSERT_EQ(State.JumpState, 0);
    ASSERT_EQ(State.PlayerY, 450);
    EXPECT_LT(afterRelease, 450);
    harness::Frame();
    EXPECT_EQ(State.PlayerY, 450);  // the release in the air left nothing behind
    TapW();
    harness::Frame();
    EXPECT_EQ(State.PlayerY, 447);
}

struct WalkCase {
    const char* name;
    bool running;
    SDL_Scancode key;
    int32_t stepPerFrame;
    int32_t framesPerLegFrame;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkingTest : public PlayerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkingTest, SpeedAndLegFramesFollowTheButton) {
    const WalkCase& c = GetParam();
    if (c.running) {
        harness::ButtonDown(2);
    }
    harness::KeyDown(c.key);
    std::vector<int32_t> legFrames;
    for (int32_t k = 0; k < 4 * c.framesPerLegFrame; ++k) {
        harness::Frame();
        legFrames.push_back(State.LegFrame);
    }
    EXPECT_EQ(State.PlayerX, 250 + c.stepPerFrame * 4 * c.framesPerLegFrame);
    const int32_t n = c.framesPerLegFrame;
    EXPECT_EQ(legFrames[n - 2], 0);
    EXPECT_EQ(legFrames[n - 1], 1);
    EXPECT_EQ(legFrames[2 * n - 1], 2);
    EXPECT_EQ(legFrames[3 * n - 1], 3);
    EXPECT_EQ(legFrames[4 * n - 1], 0);  // four frames, then round again
}

INSTANTIATE_TEST_SUITE_P(Walk, WalkingTest,
                         ::testing::Values(WalkCase{"WalkRight", false, SDL_SCANCODE_D, 2, 10},
                                           WalkCase{"WalkLeft", false, SDL_SCANCODE_A, -2, 10},
                                           WalkCase{"RunRight", true, SDL_SCANCODE_D, 4, 5},
                                           WalkCase{"RunLeft", true, SDL_SCANCODE_A, -4, 5}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerTest, BothKeysCancelAndLegsRestInTheAir) {
    harness::KeyDown(SDL_SCANCODE_D);
    harness::KeyDown(SDL_SCANCODE_A);
    harness::Frames(3);
    EXPECT_EQ(State.PlayerX, 250);
    harness::KeyUp(SDL_SCANCODE_A);
    TapW();
    harness::Frames(30);
    EXPECT_NE(State.JumpState, 0);
    EXPECT_EQ(State.LegFrame, 0);
    EXPECT_GT(State.StepCounter, 9);
}

TEST_F(PlayerTest, OneShotPerPressRecoilUntil25AfterReleaseReadyAt55) {
    const int32_t soundsBefore = runtime::EffectPlayCount(game::kSoundShot);
    harness::ButtonDown(1);
    harness::Frame();
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    EXPECT_EQ(State.FiringPose, 1);
    EXPECT_EQ(State.ShotTargetX, 600);
    harness::Frames(40);  // held: no second shot, the timer stays at 0
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    EXPECT_EQ(State.ShotTimer, 0);
    harness::ButtonUp(1);
    harness::Frames(24);
    EXPECT_EQ(State.FiringPose, 1);
    harness::Frame();
    EXPECT_EQ(State.FiringPose, 0);
    EXPECT_EQ(State.ShotLock, 1);
    harness::ButtonDown(1);  // pressed while reloading: nothing
    harness::Frame();
    harness::ButtonUp(1);
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    harness::Frames(28);
    EXPECT_EQ(State.ShotLock, 1);
    harness::Frame();  // the 55th counted frame
    EXPECT_EQ(State.ShotLock, 0);
    EXPECT_EQ(State.ShotTimer, 0);
    harness::ButtonDown(1);
    harness::Frame();
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 2);
}

TEST_F(PlayerTest, ATapBetweenTwoFramesFiresExactlyOneShot) {
    const int32_t soundsBefore = runtime::EffectPlayCount(game::kSoundShot);
    harness::ButtonDown(1);
    harness::ButtonUp(1);  // both before the next poll, as a touchpad's tap
    harness::Frame();
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    EXPECT_EQ(State.FiringPose, 1);
    EXPECT_EQ(State.ShotTargetX, 600);
    harness::Frames(100);
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    EXPECT_EQ(State.ShotLock, 0);  // ready again, as after a held press
}

TEST_F(PlayerTest, APressSoonAfterTheReleaseHoldsTheRecoilAgain) {
    harness::ButtonDown(1);
    harness::Frame();
    harness::ButtonUp(1);
    harness::Frames(3);
    EXPECT_EQ(State.ShotTimer, 3);
    harness::ButtonDown(1);  // still below 5: back to 0, no second shot
    harness::Frame();
    EXPECT_EQ(State.ShotTimer, 0);
    EXPECT_EQ(State.FiringPose, 1);
    harness::ButtonUp(1);
    harness::Frames(5);
    harness::ButtonDown(1);  // 6 after this frame's step: counting goes on
    harness::Frame();
    EXPECT_EQ(State.ShotTimer, 6);
}

TEST(AngleTo, RoundsThroughSinglePrecisionAndCoversTheAxes) {
    struct Case {
        int16_t dy;
        int16_t dx;
        int32_t angle;
    };
    const Case cases[] = {
        {0, 0, 0},        {0, 100, 0},      {100, 0, 90},     {-100, 0, 270},    {0, -100, 180},
        {-100, 100, 315}, {100, 100, 45},   {100, -100, 135}, {-100, -100, 225}, {1, 2, 27},
        {1, -2, 153},     {-1, 2, 333},     {1, 1000, 0},     {-1, 1000, 0},     {-1, -1000, 180},
        {32767, 1, 90},   {-32768, 1, 270}, {1, -32768, 180}, {10, 1, 84},       {-10, -1, 264},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::AngleTo(c.dy, c.dx), c.angle) << "dy " << c.dy << " dx " << c.dx;
    }
}

struct AimCase {
    int32_t mouseX;
    int32_t mouseY;
    int32_t angle;
    int32_t facingLeft;
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << "mouse " << c.mouseX << "," << c.mouseY; }

class AimTest : public PlayerTest, public ::testing::WithParamInterface<AimCase> {};

// The aim origin with the figure at (250, 450) is the mouse point (525, 525).
TEST_P(AimTest, FacingFollowsTheAngle) {
    harness::MouseAt(GetParam().mouseX, GetParam().mouseY);
    harness::Frame();
    EXPECT_EQ(State.AimAngle, GetParam().angle);
    EXPECT_EQ(State.FacingLeft, GetParam().facingLeft);
}

INSTANTIATE_TEST_SUITE_P(Aim, AimTest,
                         ::testing::Values(AimCase{425, 525, 180, 1},  // dx -100, dy 0
                                           AimCase{625, 425, 315, 0},  // dx 100, dy -100
                                           AimCase{525, 100, 270, 0},  // straight above
                                           AimCase{525, 540, 90, 0},   // straight below
                                           AimCase{525, 525, 0, 0},    // at the origin
                                           AimCase{524, 535, 96, 0},   // left half, 96
                                           AimCase{512, 599, 100, 0},  // 100 faces right
                                           AimCase{511, 598, 101, 1}, AimCase{420, 540, 172, 1},
                                           AimCase{425, 258, 249, 1},
                                           AimCase{425, 250, 250, 0},  // 250 faces right
                                           AimCase{500, 400, 259, 0}));

TEST_F(PlayerTest, AimOffsetsAreSixteenBitsWide) {
    State.PlayerX = 70000;  // walked far off screen: dx = 500 - 400 - 35000 = -34900
    harness::MouseAt(500, 525);
    harness::Frame();
    EXPECT_EQ(State.AimDX, static_cast<int16_t>(-34900 + 65536));
    EXPECT_EQ(State.AimAngle, 0);
    EXPECT_EQ(State.FacingLeft, 0);
}

struct LimitCase {
    int32_t x;
    int32_t y;
    int32_t limitedX;
    int32_t limitedY;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "mouse " << c.x << "," << c.y; }

class MouseLimitTest : public PlayerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MouseLimitTest, PointerStaysRightOf100AndBetween5And550) {
    const LimitCase& c = GetParam();
    harness::MouseAt(c.x, c.y);
    harness::Frame();
    EXPECT_EQ(runtime::MouseXPos(), c.limitedX);
    EXPECT_EQ(runtime::MouseYPos(), c.limitedY);
    // The aim read the position before the limits moved it.
    EXPECT_EQ(State.AimDY, c.y - 300 - 225);
}

INSTANTIATE_TEST_SUITE_P(Limits, MouseLimitTest,
                         ::testing::Values(LimitCase{50, 580, 100, 550}, LimitCase{300, 2, 300, 5},
                                           LimitCase{0, 0, 100, 5}, LimitCase{799, 599, 799, 550},
                                           LimitCase{100, 5, 100, 5},
                                           LimitCase{99, 551, 100, 550}));

TEST_F(PlayerTest, MouseMotionIsSummedAndTheLimitsHoldAgainstIt) {
    harness::MouseAt(400, 300);
    harness::Frame();
    harness::MouseMotion(-1000, 0);
    harness::Frame();
    EXPECT_EQ(runtime::MouseXPos(), 100);
    harness::MouseMotion(30, 1000);
    harness::Frame();
    EXPECT_EQ(runtime::MouseXPos(), 130);
    EXPECT_EQ(runtime::MouseYPos(), 550);
}

}  // namespace
