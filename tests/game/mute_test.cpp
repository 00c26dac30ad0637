// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// M in play: each tap mutes or unmutes the music, and nothing else of the game changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/state.h"
#include "runtime/backbuffer/backbuffer.h"
#include "runtime/sound/media.h"
#include "tests/support/game_snapshot.h"
#include "tests/support/harness.h"

namespace {

// Taps the key: down for one frame, up for the next.
void Tap(int32_t sdlScancode) {
    harness::KeyDown(sdlScancode);
    harness::Frame();
    harness::KeyUp(sdlScancode);
    harness::Frame();
}

class MuteTapsTest : public ::testing::TestWithParam<int> {};

TEST_P(MuteTapsTest, EveryTapTurnsTheMusicOverOnceAlsoAfterTheGameIsLost) {
    const int taps = GetParam();
    harness::StartGame();
    EXPECT_FALSE(runtime::MusicMuted());
    for (int i = 0; i < taps; ++i) {
        Tap(SDL_SCANCODE_M);
        EXPECT_EQ(runtime::MusicMuted(), (i + 1) % 2 == 1) << "after tap " << i + 1;
    }
    game::State.Health = 0;  // lost: the music and M go on
    harness::Frames(2);
    Tap(SDL_SCANCODE_M);
    EXPECT_EQ(runtime::MusicMuted(), taps % 2 == 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, MuteTapsTest, ::testing::Values(0, 1, 2, 3));

TEST(Mute, HeldKeyCountsOnceAndANewGameStartsHeard) {
    harness::StartGame();
    harness::KeyDown(SDL_SCANCODE_M);
    harness::Frames(30);
    EXPECT_FALSE(runtime::MusicMuted());  // a tap counts when the key comes up
    harness::KeyUp(SDL_SCANCODE_M);
    harness::Frames(30);
    EXPECT_TRUE(runtime::MusicMuted());
    harness::StartGame();
    EXPECT_FALSE(runtime::MusicMuted());
}

// The whole game and every pixel of the picture after a scripted run of walking, aiming
// and shooting.
struct Outcome {
    harness::GameSnapshot game;
    std::vector<uint8_t> picture;
};

Outcome ScriptedRun(bool tapMute) {
    harness::StartGame();
    harness::MouseAt(600, 300);
    harness::KeyDown(SDL_SCANCODE_D);
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 20 == 0) {
            harness::ButtonDown(1);
        } else if (frame % 20 == 5) {
            harness::ButtonUp(1);
        }
        const bool tapping = tapMute && frame < 110;  // eleven taps
        if (tapping && frame % 10 == 0) {
            harness::KeyDown(SDL_SCANCODE_M);
        } else if (tapping && frame % 10 == 3) {
            harness::KeyUp(SDL_SCANCODE_M);
        }
        harness::MouseMotion(frame % 7 - 3, frame % 5 - 2);
        harness::Frame();
    }
    harness::KeyUp(SDL_SCANCODE_D);
    harness::Frame();
    Outcome outcome{harness::TakeGameSnapshot(), {}};
    const SDL_Surface* frame = runtime::BackBuffer();
    if (frame != nullptr) {
        const auto* pixels = static_cast<const uint8_t*>(frame->pixels);
        outcome.picture.assign(pixels, pixels + frame->pitch * frame->h);
    }
    return outcome;
}

TEST(Mute, TappingItChangesNeitherTheGameNorThePicture) {
    const Outcome plain = ScriptedRun(false);
    const Outcome muted = ScriptedRun(true);
    EXPECT_TRUE(runtime::MusicMuted());  // the eleven taps were all seen
    harness::ExpectSameGame(plain.game, muted.game, "with and without M tapped");
    EXPECT_GT(plain.game.scalars.ShotTimer + plain.game.scalars.PlayerX, 250);  // it did play
    ASSERT_FALSE(plain.picture.empty());
    EXPECT_EQ(plain.picture, muted.picture);
}

}  // namespace
