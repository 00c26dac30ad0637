// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: whether a window manager looks after the game window. Without one a
// full-screen request is never answered, and SDL would wait out its timeout for the answer.
#pragma once

struct SDL_Window;

namespace runtime {

// True where something can carry out a full-screen request (an X11 window manager that
// announces itself, or any other video system); false on a bare X server.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace runtime
