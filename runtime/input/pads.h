// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: game controllers through SDL's game controller API, hot-plugged, read
// as the keys and mouse buttons they stand for, so the game knows only keys and a mouse.
#pragma once
#include <SDL_events.h>

namespace runtime {

// What the connected pads ask for together, at this moment.
struct PadReading {
    bool walkLeft = false;   // left stick or d-pad to the left: A
    bool walkRight = false;  // to the right: D
    bool jump = false;       // south button: W
    bool skipSong = false;   // north button: F
    bool end = false;        // Start: Escape
    bool fire = false;       // right trigger pulled: left mouse button
    bool run = false;        // a shoulder button or the left trigger: right mouse button
    double aimX = 0.0;       // right stick past its dead zone, -1 (full left) .. 1 (full right)
    double aimY = 0.0;       // -1 (full up) .. 1 (full down)
};

// Starts SDL's controller support; pads present now and later arrive as device events.
void PreparePads();

// Takes the controller events (devices coming and going, sticks, triggers, buttons).
// `accept` false drops input from the pads (the window is not the player's). True when
// the event was a controller event.
bool HandlePadEvent(const SDL_Event& event, bool accept);

PadReading ReadPads();

// True once for each pull of the right trigger since the last call, so that a pull that
// begins and ends between two polls still fires.
bool TakeTriggerPull();

// Every pad let go: buttons up, triggers and sticks at rest (the window lost the player).
void ReleasePads();

// Closes every pad and stops SDL's controller support.
void ShutdownPads();

}  // namespace runtime
