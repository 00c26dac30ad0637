// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up state, the loop's Escape test and the final message, through the harness.
#include "game/loop.h"

#include <SDL.h>

#include "game/catalogue.h"
#include "game/hud.h"
#include "game/state.h"
#include "runtime/sound/media.h"
#include "runtime/sound/media_testing.h"
#include "tests/support/harness.h"

namespace {

using harness::GameTest;

TEST_F(GameTest, StartUpLeavesTheDocumentedFirstState) {
    const game::GameState& s = game::State;
    EXPECT_EQ(s.Health, 2000);
    EXPECT_EQ(s.PlayerX, 250);
    EXPECT_EQ(s.PlayerY, 450);
    EXPECT_EQ(s.ScreenWidth, 800);
    EXPECT_EQ(s.ScreenHeight, 600);
    const int32_t game::GameScalars::*zeroFields[] = {
        &game::GameScalars::Kills,          &game::GameScalars::DeadInRound,
        &game::GameScalars::BiteCounter,    &game::GameScalars::FacingLeft,
        &game::GameScalars::AimAngle,       &game::GameScalars::JumpState,
        &game::GameScalars::DoubleJumpUsed, &game::GameScalars::StepCounter,
        &game::GameScalars::LegFrame,       &game::GameScalars::FiringPose,
        &game::GameScalars::ShotLock,       &game::GameScalars::ShotTimer,
        &game::GameScalars::ShotTargetX,    &game::GameScalars::ShotTargetY,
        &game::GameScalars::PelletsGone,    &game::GameScalars::HealthColour,
        &game::GameScalars::GameOver,       &game::GameScalars::SongCounter,
        &game::GameScalars::SongPick,
    };
    for (const auto field : zeroFields) {
        EXPECT_EQ(s.*field, 0);
    }
    EXPECT_EQ(s.AimDX, 0);
    EXPECT_EQ(s.AimDY, 0);
    EXPECT_EQ(s.ActiveZombies.load(), 0);
    EXPECT_TRUE(game::Pellets.PelletX.empty());
    // The table is filled: every zombie waits off screen with 200..1200 hit points.
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        const int32_t x = game::Zombies.ZombieX[i];
        EXPECT_TRUE((x >= -3001 && x <= 0) || (x >= 800 && x <= 3801)) << i << " at " << x;
        EXPECT_GE(game::Zombies.ZombieHP[i], 200);
        EXPECT_LE(game::Zombies.ZombieHP[i], 1200);
        EXPECT_EQ(game::Zombies.ZombieTorsoSprite[i], game::kSpriteZombieTorso0Right);
        const int32_t expectedHead = game::Zombies.ZombieHeadVariant[i] == 0
                                         ? game::kSpriteZombieHead0Right
                                         : game::kSpriteZombieHead1Right;
        EXPECT_EQ(game::Zombies.ZombieHeadSprite[i], expectedHead);
    }
}

TEST_F(GameTest, LoopRunsUntilEscapeIsHeldAndEndsInTheLostStateToo) {
    EXPECT_TRUE(harness::Frames(3));
    harness::KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(harness::Frame());
    harness::KeyUp(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(harness::Frame());
    game::State.Health = 0;
    EXPECT_TRUE(harness::Frame());
    ASSERT_EQ(game::State.GameOver, 1);
    harness::KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(harness::Frame());
}

TEST(CloseRequest, EndsTheGameAsHoldingEscapeDoesInBothStates) {
    struct Case {
        const char* name;
        bool lost;
        void (*request)();
    };
    const Case cases[] = {
        {"close button while playing", false, [] { harness::WindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"quit while playing", false, harness::QuitRequest},
        {"close button when lost", true, [] { harness::WindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"quit when lost", true, harness::QuitRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::StartGame();
        game::State.Kills = 12;
        game::State.Health = c.lost ? 0 : 2000;
        ASSERT_TRUE(harness::Frames(3));
        ASSERT_EQ(game::State.GameOver, c.lost ? 1 : 0);
        c.request();
        EXPECT_FALSE(harness::Frame());
        game::ShutDown();
        EXPECT_EQ(harness::MessageCount(), 1);
        EXPECT_EQ(harness::LastMessageTitle(), "Kills");
        EXPECT_EQ(harness::LastMessageText(), "Sie haben genau : 12  Zombies geKillt");
    }
}

int32_t mediaCommands = 0;

int32_t CountMediaCommand(const char*, char* reply, int32_t replyLength) {
    ++mediaCommands;
    if (reply != nullptr && replyLength > 0) {
        reply[0] = '\0';
    }
    return 0;
}

TEST_F(GameTest, MusicStepRunsInEveryIterationAlsoWhenTheGameIsLost) {
    runtime::SetMediaCommandHandler(CountMediaCommand);
    game::State.Health = 0;
    harness::Frame();
    ASSERT_EQ(game::State.GameOver, 1);
    mediaCommands = 0;
    harness::Frame();
    runtime::SetMediaCommandHandler(nullptr);
    EXPECT_GT(mediaCommands, 0);
}

TEST_F(GameTest, FinalMessageCarriesTheKillCountUnpadded) {
    game::State.Kills = 37;
    game::ShowFinalMessage();
    EXPECT_EQ(harness::LastMessageTitle(), "Kills");
    EXPECT_EQ(harness::LastMessageText(), "Sie haben genau : 37  Zombies geKillt");
    EXPECT_EQ(game::FinalMessageText(123456), "Sie haben genau : 123456  Zombies geKillt");
}

}  // namespace
