// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test harness: runs the real game one frame loop iteration at a time, headless, with a
// fixed seed and no frame pacing; input goes through SDL's own event queue.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/state.h"

namespace harness {

struct RunOptions {
    uint32_t seed = 20260101;
    bool spawner = false;             // the spawner thread never ends: start it only where needed
    std::string settingsFolder = {};  // the player's settings folder; "" none
    // Last word on the start options before start-up (a demo recording or playback).
    std::function<void(game::StartOptions&)> prepare = {};
};

// The program's own start-up (game::StartUp) with a fixed seed, pacing off, no pause before
// the final message. Can be called again for a fresh game in the same process.
void StartGame(const RunOptions& options = {});

// One frame loop iteration (game::RunIteration); false when Escape ended the loop.
bool Frame();

// n iterations; stops early and returns false if Escape ended the loop.
bool Frames(int32_t n);

// Input, seen by the next iteration's polls. Keys are SDL scancodes (SDL_SCANCODE_W, ...);
// buttons 1 left, 2 right, 3 middle.
void KeyDown(int32_t sdlScancode);
void KeyUp(int32_t sdlScancode);
void MouseMotion(int32_t dx, int32_t dy);
void ButtonDown(int32_t button);
void ButtonUp(int32_t button);

// A window event (SDL_WINDOWEVENT_FOCUS_LOST, _MINIMIZED, _CLOSE, ...) as the window manager
// sends it, and the close request that SDL makes of the last window's close (SDL_QUIT).
void WindowEvent(int32_t kind);
void QuitRequest();

// Puts the runtime's cursor at (x, y) (PlaceMouse), as read back by the next poll.
void MouseAt(int32_t x, int32_t y);

// The back buffer pixel at (x, y) as a game colour (0x00BBGGRR), or -1 without a screen.
int32_t PixelColour(int32_t x, int32_t y);

// Pixels of the back buffer equal to a game colour inside a rectangle.
int32_t CountColour(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);

// A w x h 24-bit BMP file image filled with one game colour (0 is see-through).
std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, int32_t colour);

// Replaces sprite `number` with a solid w x h fixture (mode flags as SpriteFromBitmap).
void SolidSprite(int32_t number, int32_t width, int32_t height, int32_t colour, int32_t mode = 0);

// No entry in play (ActiveZombies -6) and every entry parked out of reach of shots at
// x -3000 with 1000 hit points, so that a test places only the zombies it needs.
void ClearHorde();

// Entry i at x with hp hit points, not yet counted dead.
void PlaceZombie(int32_t i, int32_t x, int32_t hp);

void SetActiveZombies(int32_t value);

// The last message that ShowMessage was given, and how many were given since StartGame.
const std::string& LastMessageTitle();
const std::string& LastMessageText();
int32_t MessageCount();

// A fixture that starts a fresh game before every test.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { StartGame(); }
};

}  // namespace harness
