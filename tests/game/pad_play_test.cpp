// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A game controller plays the real game through the same key and mouse snapshots.
#include <SDL.h>

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_testing.h"
#include "tests/support/harness.h"
#include "tests/support/virtual_pad.h"

namespace {

using game::State;

class PadPlayTest : public harness::GameTest {
  protected:
    void SetUp() override {
        harness::GameTest::SetUp();
        harness::ClearHorde();
        harness::MouseAt(600, 300);
        ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    }
    harness::VirtualPad pad;
};

TEST_F(PadPlayTest, DPadWalksAndTheShoulderRuns) {
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    harness::Frames(10);
    const int32_t walked = State.PlayerX - 250;
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    harness::Frames(10);
    const int32_t ran = State.PlayerX - 250 - walked;
    EXPECT_GT(walked, 0);
    EXPECT_GT(ran, walked);
}

TEST_F(PadPlayTest, AQuickPullOfTheRightTriggerFiresOneShot) {
    const int32_t soundsBefore = runtime::EffectPlayCount(game::kSoundShot);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, harness::kFull);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, harness::kTriggerRest);
    harness::Frame();
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
    harness::Frames(100);
    EXPECT_EQ(runtime::EffectPlayCount(game::kSoundShot), soundsBefore + 1);
}

TEST_F(PadPlayTest, TheSouthButtonJumpsOnReleaseAndStartEndsTheGame) {
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    harness::Frame();
    EXPECT_EQ(State.JumpState, 0);  // W's rule: the jump starts after the release
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    harness::Frame();
    EXPECT_EQ(State.JumpState, 1);
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_FALSE(harness::Frame());
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
}

}  // namespace
