// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The rule-made player: every decision is a function of the frame number.
#include "tests/support/scripted_play.h"

#include <SDL.h>

#include <cstdlib>

#include "game/state.h"
#include "runtime/input/input.h"
#include "tests/support/harness.h"

namespace harness {
namespace {

struct Held {
    bool right = false;
    bool left = false;
    bool run = false;
    bool jump = false;
    bool fire = false;
};

Held held;

// Presses or lets go so that the key or button is as wanted.
void Hold(bool& now, bool wanted, void (*down)(int32_t), void (*up)(int32_t), int32_t what) {
    if (now != wanted) {
        (wanted ? down : up)(what);
        now = wanted;
    }
}

void PressButton(int32_t button) { ButtonDown(button); }
void LiftButton(int32_t button) { ButtonUp(button); }
void PressKey(int32_t key) { KeyDown(key); }
void LiftKey(int32_t key) { KeyUp(key); }

// The aim sweeps a triangle wave over the screen's lower half.
void Aim(int64_t frame) {
    const int64_t phase = frame % 160;
    const int32_t dx = phase < 80 ? 9 : -9;
    const int32_t dy = (frame / 40) % 2 == 0 ? 3 : -3;
    MouseMotion(dx, dy);
}

// The cursor moves a good way towards the chest of the zombie nearest the figure.
void AimAtHorde() {
    int32_t best = -1;
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        const int32_t x = game::Zombies.ZombieX[i];
        if (x >= 0 && x < 800 && game::Zombies.ZombieHP[i] > 0 &&
            (best < 0 || std::abs(x - game::State.PlayerX) <
                             std::abs(game::Zombies.ZombieX[best] - game::State.PlayerX))) {
            best = i;
        }
    }
    const int32_t targetX = best >= 0 ? game::Zombies.ZombieX[best] + 20 : 400;
    MouseMotion((targetX - runtime::MouseXPos()) / 2, (400 - runtime::MouseYPos()) / 2);
}

}  // namespace

void ScriptedInput(int64_t frame, const PlayStyle& style) {
    // Legs of walkPeriod frames: right, stand, left, stand; every second round runs.
    const int64_t leg = style.walkPeriod > 0 ? frame / style.walkPeriod : 3;
    const int64_t walk = leg % 4;
    Hold(held.right, walk == 0, PressKey, LiftKey, SDL_SCANCODE_D);
    Hold(held.left, walk == 2, PressKey, LiftKey, SDL_SCANCODE_A);
    Hold(held.run, style.runs && leg % 8 >= 4 && walk % 2 == 0, PressButton, LiftButton, 2);
    Hold(held.jump, style.jumpPeriod > 0 && frame % style.jumpPeriod < 12, PressKey, LiftKey,
         SDL_SCANCODE_W);
    Hold(held.fire, style.firePeriod > 0 && frame % style.firePeriod < 3, PressButton, LiftButton,
         1);
    if (style.aimsAtHorde) {
        AimAtHorde();
    } else {
        Aim(frame);
    }
}

void ReleaseScriptedInput() {
    Hold(held.right, false, PressKey, LiftKey, SDL_SCANCODE_D);
    Hold(held.left, false, PressKey, LiftKey, SDL_SCANCODE_A);
    Hold(held.run, false, PressButton, LiftButton, 2);
    Hold(held.jump, false, PressKey, LiftKey, SDL_SCANCODE_W);
    Hold(held.fire, false, PressButton, LiftButton, 1);
}

}  // namespace harness
