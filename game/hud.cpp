// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The HUD, the end of play and the final message.
#include "game/hud.h"

#include <algorithm>

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/drawing/drawing.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/sprites/sprites.h"
#include "runtime/text/text.h"

namespace game {
namespace {

constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;

}  // namespace

void UpdateHealthColour(int32_t h) {
    if (h > 50) {
        State.HealthColour = kGreen;
    }
    if (h > 20 && h < 50) {
        State.HealthColour = kYellow;
    }
    if (h > 0 && h < 20) {
        State.HealthColour = kRed;
    }
}

void HudStep() {
    runtime::DrawSpriteKeyed(kSpriteHud, 0, 0);
    runtime::BeginDrawing(runtime::ScreenTarget());
    runtime::SetDrawingMode(runtime::kDrawTransparentText);
    const std::string kills = runtime::PadTextLeft(runtime::NumberToText(State.Kills), 5, "0");
    runtime::DrawLabel(150, 15, kills.c_str(), kGreen);
    const int32_t h = State.Health / 10;
    UpdateHealthColour(h);
    // A last bite can take health below 0 before the game-over step sets it to 0: show 000.
    const std::string health = runtime::PadTextLeft(runtime::NumberToText(std::max(h, 0)), 3, "0");
    runtime::DrawLabel(15, 15, health.c_str(), State.HealthColour);
    runtime::EndDrawing();
    runtime::BeginDrawing(runtime::ScreenTarget());
    runtime::DrawBox(runtime::MouseXPos() - 100, runtime::MouseYPos(), 10, 10, kRed);
    runtime::EndDrawing();
}

void GameOverStep() {
    if (State.Health / 10 > 0) {
        return;
    }
    State.Health = 0;
    if (State.GameOver == 0) {
        runtime::GrabScreenSprite(kSpriteFrozenFrame, 0, 0, 800, 600);
        // The overlay is made when the game is first lost, so that play never holds it.
        if (runtime::SpriteWidth(kSpriteGameOver) == 0) {
            MakeCatalogueSprite(kSpriteGameOver, 0);
        }
        State.GameOver = 1;
    }
    runtime::DrawSprite(kSpriteFrozenFrame, 0, 0);
    runtime::DrawSpriteKeyed(kSpriteGameOver, 0, 0);
}

std::string FinalMessageText(int32_t kills) {
    return "Sie haben genau : " + runtime::NumberToText(kills) + "  Zombies geKillt";
}

void ShowFinalMessage() {
    const std::string text = FinalMessageText(State.Kills);
    runtime::ShowMessage("Kills", text.c_str());
}

}  // namespace game
