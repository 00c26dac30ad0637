// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// SDL_mixer loaded at run time, by name, once.
#include "runtime/sound/mixer_library.h"

#include <mutex>
#include <string>

#include "runtime/platform/loaded_library.h"
#include "runtime/sound/library_log.h"
#include "runtime/sound/mixer_library_testing.h"

namespace runtime {
namespace {

constexpr const char* kMixerLibrary = LibraryFileName("libSDL2_mixer-2.0.so.0", "SDL2_mixer.dll");

struct MixerLibrary {
    std::mutex mutex;  // a second caller waits for the load under way
    const char* name = kMixerLibrary;
    bool tried = false;
    bool found = false;
    MixerCalls calls{};
};

MixerLibrary library;

void Load() {
    LoadedLibrary loaded(library.name);
    MixerCalls& c = library.calls;
    loaded.Find("Mix_OpenAudioDevice", &c.OpenAudioDevice);
    loaded.Find("Mix_QuerySpec", &c.QuerySpec);
    loaded.Find("Mix_CloseAudio", &c.CloseAudio);
    loaded.Find("Mix_AllocateChannels", &c.AllocateChannels);
    loaded.Find("Mix_PlayChannelTimed", &c.PlayChannelTimed);
    loaded.Find("Mix_HaltChannel", &c.HaltChannel);
    loaded.Find("Mix_Volume", &c.Volume);
    loaded.Find("Mix_SetPostMix", &c.SetPostMix);
    loaded.Find("Mix_HookMusic", &c.HookMusic);
    loaded.Find("Mix_LoadMUSType_RW", &c.LoadMUSType_RW);
    loaded.Find("Mix_FreeMusic", &c.FreeMusic);
    loaded.Find("Mix_PlayMusic", &c.PlayMusic);
    loaded.Find("Mix_HaltMusic", &c.HaltMusic);
    loaded.Find("Mix_PauseMusic", &c.PauseMusic);
    loaded.Find("Mix_ResumeMusic", &c.ResumeMusic);
    loaded.Find("Mix_PlayingMusic", &c.PlayingMusic);
    loaded.Find("Mix_SetMusicPosition", &c.SetMusicPosition);
    loaded.Find("Mix_GetMusicPosition", &c.GetMusicPosition);
    loaded.Find("Mix_MusicDuration", &c.MusicDuration);
    loaded.Find("Mix_VolumeMusic", &c.VolumeMusic);
    library.found = loaded.AllFound();
    if (!library.found) {
        const std::string why = std::string("cannot load ") + library.name + " (" + SDL_GetError() +
                                "); the game goes on without sound";
        LogLibraryMessage("mixer", true, why.c_str());
    }
}

}  // namespace

const MixerCalls* Mixer() {
    const std::lock_guard<std::mutex> lock(library.mutex);
    if (!library.tried) {
        Load();
        library.tried = true;
    }
    return library.found ? &library.calls : nullptr;
}

bool OpenMixerDevice(const MixerCalls& mix) {
    // No format changes allowed: effects converted before the open and the synthesiser's
    // rate stay right whatever the device plays at.
    return mix.OpenAudioDevice(kMixerRate, kMixerFormat, kMixerChannels, kMixerChunkFrames, nullptr,
                               0) == 0;
}

void UseMixerLibraryName(const char* name) {
    const std::lock_guard<std::mutex> lock(library.mutex);
    library.name = name;
    library.tried = false;
    library.found = false;
}

}  // namespace runtime
