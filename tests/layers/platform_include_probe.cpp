// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Compiled with one layer's include paths and nothing else: above the runtime, the platform
// library's header must not be found.
#include <SDL.h>

int VexmoorPlatformIncludeProbe() { return SDL_MAJOR_VERSION; }
