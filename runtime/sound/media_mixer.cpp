// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The SDL_mixer backend of the media devices (every song that is not MIDI, handed to
// SDL_mixer from memory), and the audio device the MIDI backend plays on as well.
#include <SDL.h>

#include <vector>

#include "runtime/sound/library_log.h"
#include "runtime/sound/media.h"
#include "runtime/sound/media_backend.h"
#include "runtime/sound/midi_file.h"
#include "runtime/sound/mixer_library.h"
#include "runtime/sound/song_format.h"

namespace runtime {
namespace {

struct MixerState {
    bool audioInitHere = false;
    bool mixerOpenedHere = false;
    bool mixerFailed = false;      // no audio device: not probed again every frame
    MusicFeed feed = nullptr;      // who fills the music stream instead of SDL_mixer
    MusicFeed hooked = nullptr;    // the feed the mixer was given (it may still be opening)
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
        if (music != nullptr) Mixer()->FreeMusic(music);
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
    made->music = Mixer()->LoadMUSType_RW(source, type, SDL_TRUE);
    if (!made->music) return kMediaCannotOpenFile;
    *song = std::move(made);
    return kMediaOk;
}

int32_t Play(const BackendSong& song, int32_t fromMs, int32_t) {
    FeedMixerMusic(nullptr);
    mixer.mixerStreamUsed = true;
    if (Mixer()->PlayMusic(MusicOf(song), 1) != 0) return kMediaCannotPlay;
    // Formats that cannot seek play from their start.
    if (fromMs > 0) Mixer()->SetMusicPosition(fromMs / 1000.0);
    return kMediaOk;
}

// Halts SDL_mixer's own stream if it played. Every call into SDL_mixer waits for the audio
// thread's lock, so from one MIDI song to the next the mixer is left alone.
void Release() {
    if (!mixer.mixerStreamUsed) return;
    Mixer()->HaltMusic();
    Mixer()->ResumeMusic();  // a pause of the previous stream must not carry over
    mixer.mixerStreamUsed = false;
}

void Stop() { Mixer()->HaltMusic(); }

void Pause(bool paused) {
    if (paused) {
        Mixer()->PauseMusic();
    } else {
        Mixer()->ResumeMusic();
    }
}

bool Active() { return Mixer()->PlayingMusic() != 0; }

int32_t Milliseconds(double seconds) {
    return seconds > 0 ? static_cast<int32_t>(seconds * 1000.0) : 0;
}

int32_t PositionMs(const BackendSong& song) {
    return Milliseconds(Mixer()->GetMusicPosition(MusicOf(song)));
}

int32_t LengthMs(const BackendSong& song) {
    return Milliseconds(Mixer()->MusicDuration(MusicOf(song)));
}

void SetGain(double gain) { Mixer()->VolumeMusic(static_cast<int>(gain * MIX_MAX_VOLUME)); }

// Hands the chosen feed to the mixer, unless it is still opening.
void HookFeed() {
    if (mixer.hooked == mixer.feed || OpenPendingSound(false)) return;
    if (const MixerCalls* mix = Mixer()) mix->HookMusic(mixer.feed, nullptr);
    mixer.hooked = mixer.feed;
}

void Shutdown() {
    if (mixer.mixerOpenedHere) Mixer()->CloseAudio();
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
    OpenPendingSound(true);
    const MixerCalls* mix = Mixer();
    if (mix == nullptr) return false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mix->QuerySpec(&frequency, &format, &channels) != 0) {
        HookFeed();
        return true;
    }
    if (mixer.mixerFailed) return false;
    if (!mixer.audioInitHere) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            mixer.mixerFailed = true;
            return false;
        }
        mixer.audioInitHere = true;
    }
    RouteMixerLog();
    if (!OpenMixerDevice(*mix)) {
        mixer.mixerFailed = true;
        return false;
    }
    mixer.mixerOpenedHere = true;
    HookFeed();
    return true;
}

bool MixerOpenOrComing() { return OpenPendingSound(false) || EnsureMixer(); }

bool MixerFormat(int32_t* rate, int32_t* channels) {
    if (OpenPendingSound(false)) {
        *rate = kMixerRate;  // every open gets the format it asks for
        *channels = kMixerChannels;
        return true;
    }
    int frequency = 0;
    Uint16 format = 0;
    int count = 0;
    const MixerCalls* mix = Mixer();
    if (mix == nullptr || mix->QuerySpec(&frequency, &format, &count) == 0 ||
        format != AUDIO_S16SYS) {
        return false;
    }
    *rate = frequency;
    *channels = count;
    return true;
}

void FeedMixerMusic(MusicFeed feed) {
    mixer.feed = feed;
    HookFeed();
}

}  // namespace runtime
