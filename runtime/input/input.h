// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Keyboard and mouse, polled once per frame. Keys are PC set-1 scan codes of physical
// positions (1 Escape, 17 W, 30 A, 32 D, 33 F: runtime/input/keys.h); the mouse position is
// the runtime's own cursor, summed from relative motion in raw device units and kept inside
// the screen.
// Gamepads feed the same snapshots (walking keys, W, F, Escape; buttons 1 and 2; the right
// stick moves the cursor), and the window manager's close request holds Escape.
#pragma once
#include <array>
#include <cstdint>

namespace runtime {

// Sets the keyboard and the gamepads up; a second call finds them ready and succeeds doing
// nothing.
int32_t PrepareKeyboard();

// Takes the key snapshot that the queries read until the next poll. 1 on success.
int32_t PollKeyboard();

// Non-zero (128) while the key is down in the snapshot; code -1 asks for any key 0..254.
// 0 for every query before the first good poll.
int32_t KeyHeld(int32_t code);

// 1 once, in the first query after the key was seen up following a query that saw it
// down; code -1 asks for every key.
int32_t KeyTapped(int32_t code);

// Sets the mouse up. Non-zero on success.
int32_t PrepareMouse();

// Adds the motion since the last poll to the cursor (kept in 0..799 x 0..599) and takes
// the buttons: held now, or pressed and released again since the last poll. 1 when the
// mouse was read; 0 while the screen is inactive.
int32_t PollMouse();

int32_t MouseXPos();
int32_t MouseYPos();

// 1 while button 1 (left), 2 (right) or 3 (middle) is down; 0 for other numbers.
int32_t MouseButtonHeld(int32_t button);

// Puts the cursor at (x, y) unchecked; the next poll adds its motion and clamps.
void PlaceMouse(int32_t x, int32_t y);

// Aim speed from the player's settings: mouse motion is multiplied by mouseSensitivity
// (1, the default: one device unit is one pixel of the cursor), and a gamepad stick at full
// tilt moves the cursor padAimSpeed screen widths per second (default 1).
void SetAimOptions(double mouseSensitivity, double padAimSpeed);

// What the last polls took, as the game's queries read it: the key snapshot (128 = down),
// the cursor, the buttons, and whether each device was read. Demo recording keeps it;
// demo playback puts a recorded one back after the live polls of the same frame.
struct PolledInput {
    std::array<uint8_t, 256> keys{};
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, 3> buttons{};
    bool keyboardRead = false;
    bool mouseRead = false;
};
PolledInput LastPolledInput();
void ReplacePolledInput(const PolledInput& polled);

// Releases keyboard, mouse and gamepads (part of ShutdownRuntime).
void ShutdownInput();

}  // namespace runtime
