// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Feeds arbitrary bytes to the WAV walk: it must never read outside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/runtime.h"
#include "runtime/sound/sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // As the game starts: SDL leaves SIGINT and SIGTERM to the fuzzer, which then stops
    // with its statistics.
    runtime::PrepareRuntime();
    runtime::PrepareSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (runtime::EffectFromWave(1, data, size) != 0) {
        runtime::PlayEffect(1);
    }
    return 0;
}
