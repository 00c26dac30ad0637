// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up and shutdown of the whole runtime, above every service.
#include "runtime/runtime.h"

#include <SDL.h>

#include "runtime/files/files.h"
#include "runtime/files/prefs.h"
#include "runtime/input/input.h"
#include "runtime/platform/platform.h"
#include "runtime/process/process.h"
#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"

namespace runtime {

void PrepareRuntime() {
    // Ctrl+C and SIGTERM end the process as usual instead of becoming ignored quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    platform::ShareOneHeap();
}

void ShutdownRuntime() {
    ShutdownProcess();
    FreeAllQuads();
    // The music stream goes before the mixer that the effects service closes.
    ShutdownMedia();
    ShutdownSound();
    ClosePrefs();
    ShutdownInput();
    FreeAllSprites();
    ShutdownScreen();
    CloseAllFiles();
    SDL_Quit();
}

}  // namespace runtime
