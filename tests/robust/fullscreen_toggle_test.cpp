// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Alt+Enter switches the window between full screen and a window and leaves the game alone.
#include <SDL.h>

#include <vector>

#include "game/loop.h"
#include "game/state.h"
#include "runtime/backbuffer/backbuffer.h"
#include "tests/support/game_snapshot.h"
#include "tests/support/harness.h"

namespace {

using game::State;

bool Fullscreen() {
    return (SDL_GetWindowFlags(runtime::GameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void PushKey(SDL_EventType type, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// Left Alt held, Enter pressed and released with it, Alt let go.
void PushAltEnter() {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE);
}

constexpr int32_t kFrames = 240;

bool TogglesAt(int32_t frame) { return frame == 20 || frame == 70 || frame == 150; }

// The same scripted play, with or without Alt+Enter at three frames; the window's mode is
// recorded after every frame.
harness::GameSnapshot Play(bool altEnter, std::vector<bool>* modes) {
    harness::StartGame({.seed = 31});
    harness::SetActiveZombies(30);
    harness::MouseAt(400, 300);  // the cursor is kept from game to game
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (frame == 5) harness::KeyDown(SDL_SCANCODE_D);
        if (frame == 60) harness::KeyUp(SDL_SCANCODE_D);
        if (frame == 65) harness::KeyDown(SDL_SCANCODE_W);
        if (frame == 68) harness::KeyUp(SDL_SCANCODE_W);
        if (frame % 40 == 10) harness::MouseMotion(25, -15);
        if (frame % 50 == 30) harness::ButtonDown(1);
        if (frame % 50 == 35) harness::ButtonUp(1);
        if (altEnter && TogglesAt(frame)) PushAltEnter();
        EXPECT_TRUE(harness::Frame());
        modes->push_back(Fullscreen());
    }
    return harness::TakeGameSnapshot();
}

TEST(FullscreenToggle, AltEnterSwitchesTheWindowAndLeavesTheGameAsItIs) {
    std::vector<bool> plainModes;
    const harness::GameSnapshot plain = Play(false, &plainModes);
    std::vector<bool> toggledModes;
    const harness::GameSnapshot toggled = Play(true, &toggledModes);

    // The game opens full screen; each Alt+Enter flips the mode in the frame that reads it.
    bool expected = true;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        EXPECT_TRUE(plainModes[frame]) << "frame " << frame;
        expected = TogglesAt(frame) ? !expected : expected;
        EXPECT_EQ(toggledModes[frame], expected) << "frame " << frame;
    }
    // The program's own end, which stops the effects still playing before the process exits.
    game::ShutDown();
    EXPECT_GT(plain.scalars.PlayerX, 250);  // the script did play
    harness::ExpectSameGame(plain, toggled, "with and without Alt+Enter");
}

}  // namespace
