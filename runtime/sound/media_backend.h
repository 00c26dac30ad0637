// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal, the sound service's own: the two ways a media device plays its song (MIDI
// through the engine on the mixer's music hook, anything else through SDL_mixer's music), as
// one table of functions each, and the audio device they share.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/files/files.h"

namespace runtime {

// A song as its backend holds it; only that backend looks inside.
using BackendSong = std::shared_ptr<const void>;

// The mixer's music hook: fills `bytes` of the music stream (SDL_mixer's signature).
using MusicFeed = void (*)(void* unused, uint8_t* stream, int bytes);

struct MediaBackend {
    // Reads the open file `fd` (`path`, with its stamp) as a song; a MediaError.
    int32_t (*open)(const std::string& path, int fd, const FileStamp& stamp, BackendSong* song);
    // Takes the music stream and plays `song` from fromMs to toMs (-1: its end); a MediaError.
    int32_t (*play)(const BackendSong& song, int32_t fromMs, int32_t toMs);
    // Gives the stream up before any song starts (the other backend's, too).
    void (*release)();
    void (*stop)();
    void (*pause)(bool paused);
    // True while the song this backend played last still sounds.
    bool (*active)();
    int32_t (*positionMs)(const BackendSong& song);
    int32_t (*lengthMs)(const BackendSong& song);
    // The stream's gain, 0 silent .. 1 as the song is.
    void (*setGain)(double gain);
    // Closes what the backend opened (part of ShutdownMedia).
    void (*shutdown)();
    // True where the backend ends a song at its "to" by itself, and takes a new "to" only by
    // playing again from where the song is; otherwise the interpreter stops it there.
    bool sequencesItsEnd;
};

extern const MediaBackend kMidiBackend;   // media_midi.cpp
extern const MediaBackend kMixerBackend;  // media_mixer.cpp

// Completes the mixer's open that PrepareSoundAhead began on a thread (sound.cpp): at once
// when `wait` (the thread waited for), else only once that thread is done. True while it is
// still pending. Music then plays on the same mixer and master bus as the effects.
bool OpenPendingSound(bool wait);

// The audio device both play on: uses the one PrepareSound opened, or opens one with the same
// parameters; false without one (not probed again until ShutdownMedia).
bool EnsureMixer();

// EnsureMixer, or true without waiting where the mixer is still opening (PrepareSoundAhead):
// a MIDI song can be made and played before, and is heard once it has opened.
bool MixerOpenOrComing();

// The mixer's output format while it is open or opening: false when closed or not 16-bit.
bool MixerFormat(int32_t* rate, int32_t* channels);

// Who fills the mixer's music stream: `feed`, or SDL_mixer's own player (nullptr). Handed to
// the mixer once it is open.
void FeedMixerMusic(MusicFeed feed);

}  // namespace runtime
