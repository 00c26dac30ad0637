// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What the player reads: the HUD panel with kills and health, the red pointer square, the
// frozen game-over frame, and the final message.
#pragma once
#include <cstdint>
#include <string>

namespace game {

// Last step of every playing frame: panel, kill counter, health figure, pointer square.
void HudStep();

// HealthColour for the health figure h = Health / 10; unchanged at exactly 50, 20 and <= 0.
void UpdateHealthColour(int32_t h);

// Every iteration: once Health is below 10, grabs the frame as sprite 103 (once) and draws
// it under the game-over overlay 102.
void GameOverStep();

// "Sie haben genau : <kills>  Zombies geKillt".
std::string FinalMessageText(int32_t kills);

// The message box titled "Kills" with the kill count; returns when it is closed.
void ShowFinalMessage();

}  // namespace game
