// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The master bus: the mixer's whole output, brought up by the bus gain and held below full
// scale by the look-ahead limiter, on SDL_mixer's post-mix.
#pragma once
#include <cstdint>

namespace runtime {

// Hooks the bus into the open mixer (16-bit samples, `rate` frames per second, `channels`
// samples a frame). Called by PrepareSound once the mixer is open. Music and effects are to
// be mixed 12 dB below the level they are heard at: the bus gives those 12 dB back after
// the mix, where the limiter can hold the sum below full scale.
void StartMasterBus(int32_t rate, int32_t channels);

// Unhooks the bus while the mixer is still open; the mixer's thread has let go of it when
// this returns. Called by ShutdownSound.
void StopMasterBus();

}  // namespace runtime
