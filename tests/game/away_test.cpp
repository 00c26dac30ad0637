// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Play waits while the window is not the player's: nothing walks, bites, shoots or dies, and
// it goes on from where it stood when the player is back.
#include <SDL.h>

#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/screen/screen.h"
#include "tests/support/game_snapshot.h"
#include "tests/support/harness.h"

namespace {

using game::State;
using game::Zombies;

constexpr int32_t kGrey = 0x404040;

// How the player leaves the window and comes back, as the window manager reports it.
struct Leaving {
    const char* name;
    std::vector<int32_t> away;
    std::vector<int32_t> back;
};

const Leaving kWays[] = {
    {"Alt+Tab", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
    {"minimised",
     {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
     {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
    {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
};

void Send(const std::vector<int32_t>& events) {
    for (const int32_t kind : events) {
        harness::WindowEvent(kind);
    }
}

// Three zombies at the figure with their arms out: each frame counts three arm contacts.
void ZombiesAtTheFigure() {
    harness::SolidSprite(game::kSpriteZombieArmsRight, 145, 45, 0x4040C0);
    for (const int32_t i : {0, 1, 2}) {
        harness::PlaceZombie(i, State.PlayerX, 100000);
        Zombies.ZombieArmSprite[i] = game::kSpriteZombieArmsRight;
        Zombies.ZombieArmOffset[i] = -5;
    }
}

// A game in full swing: the horde walking in, the figure walking and a shot in flight.
void PlayAWhile() {
    harness::StartGame({.seed = 4242});
    harness::SetActiveZombies(60);
    harness::MouseAt(600, 300);
    harness::KeyDown(SDL_SCANCODE_D);
    harness::Frames(100);
    ZombiesAtTheFigure();
    harness::ButtonDown(1);
    harness::Frames(2);
}

TEST(Away, PlayWaitsWhileTheWindowIsAwayAndGoesOnWhenThePlayerIsBack) {
    for (const Leaving& way : kWays) {
        SCOPED_TRACE(way.name);
        PlayAWhile();
        ASSERT_FALSE(game::Pellets.PelletX.empty()) << "a shot is in flight";
        const harness::GameSnapshot before = harness::TakeGameSnapshot();
        const std::vector<std::string> pelletsBefore = game::Pellets.PelletX;
        Send(way.away);
        // Motion and a second press while away are not the player's.
        harness::MouseMotion(-200, 100);
        harness::ButtonUp(1);
        harness::ButtonDown(1);
        ASSERT_TRUE(harness::Frames(300));
        EXPECT_EQ(runtime::ScreenAway(), 1);
        const harness::GameSnapshot away = harness::TakeGameSnapshot();
        harness::ExpectSameGame(harness::WithoutMusic(before), harness::WithoutMusic(away),
                                "300 frames away");

        Send(way.back);
        harness::KeyDown(SDL_SCANCODE_D);  // focus loss let go of it
        ASSERT_TRUE(harness::Frame());
        EXPECT_EQ(runtime::ScreenAway(), 0);
        EXPECT_EQ(State.PlayerX, before.scalars.PlayerX + 2) << "walks on from where it stood";
        EXPECT_EQ(State.BiteCounter, before.scalars.BiteCounter + 3) << "the zombies bite on";
        EXPECT_NE(game::Pellets.PelletX, pelletsBefore) << "the shot flies on";
        harness::KeyUp(SDL_SCANCODE_D);
        harness::ButtonUp(1);
    }
}

TEST(Away, TheFrameThatEndsTheGameIsTheOneThePlayerSaw) {
    for (const Leaving& way : kWays) {
        SCOPED_TRACE(way.name);
        harness::StartGame({.seed = 99});
        harness::ClearHorde();
        harness::SetActiveZombies(0);
        harness::SolidSprite(game::kSpriteBackground, 800, 600, kGrey);  // plain background
        harness::SolidSprite(game::kSpriteGameOver, 4, 4, 0);            // see-through overlay
        harness::MouseAt(600, 300);
        ZombiesAtTheFigure();
        State.Health = 10;  // the next bite ends the game
        Send(way.away);
        ASSERT_TRUE(harness::Frames(5000));
        EXPECT_EQ(State.Health, 10);
        EXPECT_EQ(State.GameOver, 0);
        Send(way.back);
        for (int32_t frame = 0; frame < 5000 && State.GameOver == 0; ++frame) {
            ASSERT_TRUE(harness::Frame());
        }
        ASSERT_EQ(State.GameOver, 1);
        ASSERT_TRUE(harness::Frame());
        // The frozen frame is the finished playing frame: room, HUD and pointer square.
        EXPECT_EQ(harness::PixelColour(700, 100), kGrey);
        EXPECT_EQ(harness::CountColour(500, 300, 10, 10, 0x0000FF), 100);
    }
}

}  // namespace
