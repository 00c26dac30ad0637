// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Numbered sound effects made from RIFF WAVE images held in memory, one voice per number.
#pragma once
#include <cstddef>
#include <cstdint>

namespace runtime {

// Opens the mixer. Non-zero when sound is ready; 0 where no audio device exists (the game
// stays playable, silent, and effects can still be made).
int32_t PrepareSound();

// PrepareSound without waiting for it: SDL_mixer's library loads and the mixer opens on a
// thread of their own (the music engine's thread is started first). An effect played before
// the mixer is open waits for it and sounds in full; a song played before is heard once it is
// open. Start-up calls this, last, so that its first frame need not wait.
void PrepareSoundAhead();

// Makes sound `number` (0..65535) from the WAV image bytes[0..length): "fmt " first at
// offset 12, chunks walked up to "data". Never reads past the image. The samples are
// converted once to the mixer's format, long images on a thread of their own (PlayEffect
// waits for one still converting). A failed image leaves an earlier sound under the number
// as it was; a short image replaces it once converted, a long one at once. The caller's
// bytes may go as soon as this returns. Only PCM with 8 or 16 bits, 1 or 2 channels and
// 1000..192000 Hz is taken; an image without one whole sample frame fails. Works before
// PrepareSound too (for a mixer of 44100 Hz stereo). Non-zero on success.
int32_t EffectFromWave(int32_t number, const uint8_t* bytes, size_t length);

// The player's effects volume, 0..100 percent (default 100), applied to every effect.
void SetEffectsVolume(int32_t percent);

// Restarts sound `number` from its beginning on its own channel. 1 when playback started.
int32_t PlayEffect(int32_t number);

// Releases every sound and closes this service's hold on the mixer (part of
// ShutdownRuntime). The mixer counts its opens, so music opened on it with the same
// sample format and channel count keeps playing until its own close.
void ShutdownSound();

}  // namespace runtime
