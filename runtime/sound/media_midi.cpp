// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The MIDI backend of the media devices: songs read by the MIDI engine and played on its
// thread, fed into the mixer's music hook.
#include "runtime/sound/media.h"
#include "runtime/sound/media_backend.h"
#include "runtime/sound/midi_engine.h"

namespace runtime {
namespace {

const MidiSong& SongOf(const BackendSong& song) {
    return *static_cast<const MidiSong*>(song.get());
}

// The engine's thread starts with the mixer's format; it loads the soundfont in the
// background, so neither this call nor a song change waits for it.
bool EnsureMidiEngine() {
    int32_t rate = 0;
    int32_t channels = 0;
    if (!MixerFormat(&rate, &channels)) {
        return false;
    }
    PrepareMidiEngine(rate, channels);
    return true;
}

int32_t Open(const std::string& path, int fd, const FileStamp& stamp, BackendSong* song) {
    if (MidiSynthFailed()) {
        return kMediaCannotOpenFile;
    }
    std::shared_ptr<const MidiSong> midi = LoadMidiSong(path, fd, stamp);
    if (!midi) {
        return kMediaCannotOpenFile;
    }
    *song = std::move(midi);
    return EnsureMidiEngine() ? kMediaOk : kMediaNoAudioDevice;
}

int32_t Play(const BackendSong& song, int32_t fromMs, int32_t toMs) {
    FeedMixerMusic(MidiMusicHook);
    PlayMidiSong(std::static_pointer_cast<const MidiSong>(song), fromMs, toMs);
    return kMediaOk;
}

int32_t PositionMs(const BackendSong&) { return MidiSongPositionMillis(); }

int32_t LengthMs(const BackendSong& song) {
    return static_cast<int32_t>(SongOf(song).lengthMicros / 1000);
}

void Shutdown() {
    FeedMixerMusic(nullptr);
    ShutdownMidiEngine();
}

}  // namespace

const MediaBackend kMidiBackend = {
    .open = Open,
    .play = Play,
    .release = StopMidiSong,
    .stop = StopMidiSong,
    .pause = PauseMidiSong,
    .active = MidiSongActive,
    .positionMs = PositionMs,
    .lengthMs = LengthMs,
    .setGain = SetMidiVolume,
    .shutdown = Shutdown,
    .sequencesItsEnd = true,
};

}  // namespace runtime
