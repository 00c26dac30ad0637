// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal, the sound service's own: SDL_mixer's functions, taken from its shared
// library at run time instead of linking it, so that the program's start does not wait for
// the library and the decoders and synthesiser it brings.
#pragma once
#include <SDL_mixer.h>

namespace runtime {

// The SDL_mixer functions the sound service calls, named as in SDL_mixer without "Mix_".
struct MixerCalls {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_HookMusic) HookMusic;
    decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_SetMusicPosition) SetMusicPosition;
    decltype(&Mix_GetMusicPosition) GetMusicPosition;
    decltype(&Mix_MusicDuration) MusicDuration;
    decltype(&Mix_VolumeMusic) VolumeMusic;
};

// The format every open of the mixer asks for, and gets: SDL converts to the device's own.
constexpr int kMixerRate = 44100;
constexpr Uint16 kMixerFormat = AUDIO_S16SYS;
constexpr int kMixerChannels = 2;
constexpr int kMixerChunkFrames = 1024;

// The library's functions, loaded at the first call (any thread; a second caller waits for
// the first); nullptr where the library or one of the functions cannot be found, which the
// sound service takes as having no audio device (the game goes on silent; one line on
// standard error says why).
const MixerCalls* Mixer();

// Opens (or counts one more open of) the mixer in the format above; false without a device.
bool OpenMixerDevice(const MixerCalls& mix);

}  // namespace runtime
