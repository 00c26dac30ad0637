// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The SDL_mixer backend of the media devices (every song that is not MIDI, handed to
// SDL_mixer from memory), and the audio device the MIDI backend plays on as well.
#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "runtime/sound/library_log.h"
#include "runtime/sound/media.h"
#include "runtime/sound/media_backend.h"
#include "runtime/sound/midi_file.h"
#include "runtime/sound/song_format.h"

namespace runtime {
namespace {

struct MixerState {
    bool audioInitHere = false;
    bool mixerOpenedHere = false;
    bool mixerFailed = false;      // no audio device: not probed again every frame
    MusicFeed feed = nullptr;      // who fills the music stream instead of SDL_mixer
    bool mixerStreamUsed = false;  // SDL_mixer's own stream played since it was last halted
};
MixerState mixer;

// A file's bytes, read whole, and SDL_mixer's stream over them.
struct MixerSong {
    std::vector<uint8_t> bytes;
    Mix_Music* music = nullptr;
    MixerSong() = default;
    MixerSong(const MixerSong&) = delete;
    MixerSong& operator=(const MixerSong&) = delete;
    ~MixerSong() {
        if (music != nullptr) Mix_FreeMusic(music);
    }
};

Mix_Music* MusicOf(const BackendSong& song) {
    return static_cast<const MixerSong*>(song.get())->music;
}

// The decoder SDL_mixer is to use for bytes of that format; MUS_NONE for none.
Mix_MusicType MixerType(SongFormat format) {
    switch (format) {
        case SongFormat::kWave:
            return MUS_WAV;
        case SongFormat::kOgg:
            return MUS_OGG;
        case SongFormat::kOpus:
            return MUS_OPUS;
        case SongFormat::kFlac:
            return MUS_FLAC;
        case SongFormat::kMpeg:
            return MUS_MP3;
        case SongFormat::kUnknown:
            break;
    }
    return MUS_NONE;
}

// A song that is not MIDI, read whole (up to the cap MIDI songs have) and handed to
// SDL_mixer from memory, only in a format its decoders are given.
int32_t Open(const std::string&, int fd, const FileStamp&, BackendSong* song) {
    auto made = std::make_shared<MixerSong>();
    bool whole = false;
    if (!ReadOpenFile(fd, kMaxMidiFileBytes, &made->bytes, &whole) || !whole) {
        return kMediaCannotOpenFile;
    }
    const Mix_MusicType type = MixerType(SongFormatOf(made->bytes.data(), made->bytes.size()));
    if (type == MUS_NONE) return kMediaCannotOpenFile;
    SDL_RWops* const source =
        SDL_RWFromConstMem(made->bytes.data(), static_cast<int>(made->bytes.size()));
    if (!source) return kMediaCannotOpenFile;
    made->music = Mix_LoadMUSType_RW(source, type, SDL_TRUE);
    if (!made->music) return kMediaCannotOpenFile;
    *song = std::move(made);
    return kMediaOk;
}

int32_t Play(const BackendSong& song, int32_t fromMs, int32_t) {
    FeedMixerMusic(nullptr);
    mixer.mixerStreamUsed = true;
    if (Mix_PlayMusic(MusicOf(song), 1) != 0) return kMediaCannotPlay;
    // Formats that cannot seek play from their start.
    if (fromMs > 0) Mix_SetMusicPosition(fromMs / 1000.0);
    return kMediaOk;
}

// Halts SDL_mixer's own stream if it played. Every call into SDL_mixer waits for the audio
// thread's lock, so from one MIDI song to the next the mixer is left alone.
void Release() {
    if (!mixer.mixerStreamUsed) return;
    Mix_HaltMusic();
    Mix_ResumeMusic();  // a pause of the previous stream must not carry over
    mixer.mixerStreamUsed = false;
}

void Stop() { Mix_HaltMusic(); }

void Pause(bool paused) {
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

bool Active() { return Mix_PlayingMusic() != 0; }

int32_t Milliseconds(double seconds) {
    return seconds > 0 ? static_cast<int32_t>(seconds * 1000.0) : 0;
}

int32_t PositionMs(const BackendSong& song) {
    return Milliseconds(Mix_GetMusicPosition(MusicOf(song)));
}

int32_t LengthMs(const BackendSong& song) { return Milliseconds(Mix_MusicDuration(MusicOf(song))); }

void SetGain(double gain) { Mix_VolumeMusic(static_cast<int>(gain * MIX_MAX_VOLUME)); }

void Shutdown() {
    if (mixer.mixerOpenedHere) Mix_CloseAudio();
    if (mixer.audioInitHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.mixerOpenedHere = false;
    mixer.audioInitHere = false;
    mixer.mixerFailed = false;
}

}  // namespace

const MediaBackend kMixerBackend = {
    .open = Open,
    .play = Play,
    .release = Release,
    .stop = Stop,
    .pause = Pause,
    .active = Active,
    .positionMs = PositionMs,
    .lengthMs = LengthMs,
    .setGain = SetGain,
    .shutdown = Shutdown,
    .sequencesItsEnd = false,
};

bool EnsureMixer() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) return true;
    if (mixer.mixerFailed) return false;
    if (!mixer.audioInitHere) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            mixer.mixerFailed = true;
            return false;
        }
        mixer.audioInitHere = true;
    }
    RouteMixerLog();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        mixer.mixerFailed = true;
        return false;
    }
    mixer.mixerOpenedHere = true;
    return true;
}

bool MixerFormat(int32_t* rate, int32_t* channels) {
    int frequency = 0;
    Uint16 format = 0;
    int count = 0;
    if (Mix_QuerySpec(&frequency, &format, &count) == 0 || format != AUDIO_S16SYS) return false;
    *rate = frequency;
    *channels = count;
    return true;
}

void FeedMixerMusic(MusicFeed feed) {
    if (mixer.feed == feed) return;
    Mix_HookMusic(feed, nullptr);
    mixer.feed = feed;
}

}  // namespace runtime
