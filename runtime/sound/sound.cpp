// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Sound effects: WAV images parsed in memory, converted once to the mixer's format and
// played on one mixer channel per sound number. Long images are converted on a thread of
// their own, so start-up does not wait for them; the first play of one waits if it must.
// The mixer itself may open late (PrepareSoundAhead): effects made before are converted for
// the format every open asks for and gets.
#include "runtime/sound/sound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "runtime/sound/master_bus.h"
#include "runtime/sound/media_backend.h"
#include "runtime/sound/midi_engine.h"
#include "runtime/sound/mixer_library.h"
#include "runtime/sound/sound_testing.h"

namespace runtime {
namespace {

constexpr int32_t kTableStep = 64;
constexpr int32_t kLowestRate = 1000;
constexpr int32_t kHighestRate = 192000;
constexpr uint16_t kPcmFormatTag = 1;
// Sound numbers beyond this are refused rather than growing the table without bound.
constexpr int32_t kMaxSoundNumber = 65535;
// Effects go to the mix 16 dB below their images (20 of 128), which the master bus raises by
// 12 dB: a shot's attack then stands about 7 dB over the music bed, and the five numbers the
// game plays, started in the same frame over a song, stay below full scale in the mix.
constexpr int32_t kEffectLevel = 20;
// Images of more sample frames than this are converted on a thread. Shorter ones cost little
// and are converted at once, so whether they convert at all is known on return (a few frames
// resampled down can come out empty).
constexpr size_t kConvertAtOnceFrames = 4096;

// One loaded effect. The mixer keeps a pointer to `chunk` while it plays, so effects live
// on the heap and never move when the table grows.
struct Effect {
    std::vector<uint8_t> samples;  // in the mixer's format
    Mix_Chunk chunk{};
};

// A sound number's effect, or the conversion under way that will be its effect.
struct Record {
    std::unique_ptr<Effect> ready;
    std::future<std::unique_ptr<Effect>> pending;
};

// An image's samples copied out, with the conversion SDL built for them.
struct Conversion {
    std::unique_ptr<Effect> effect;
    SDL_AudioCVT cvt{};
    size_t sampleBytes = 0;
};

// The sample format of a WAV image, as far as the conversion needs it.
struct WaveFormat {
    SDL_AudioFormat format = 0;
    uint8_t channels = 0;
    int32_t rate = 0;
    size_t frameBytes = 0;
};

// Where a parsed image's samples are.
struct WaveImage {
    WaveFormat format;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
};

struct SoundState {
    bool audioInit = false;    // SDL's audio subsystem started here
    bool openPending = false;  // the mixer is to open: see OpenPending
    // PrepareSoundAhead's thread, which loads the library and opens the device.
    std::future<bool> opening;
    bool mixerOpen = false;
    std::vector<Record> table = std::vector<Record>(kTableStep);
    std::vector<int32_t> playCounts = std::vector<int32_t>(kTableStep);
    int32_t volumePercent = 100;  // the player's effects volume
};

SoundState sound;

// A process that ends without ShutdownSound (a test program, say): the mixer's thread must
// let go of the samples before `sound`, destroyed after this guard, frees them.
struct HaltMixerAtExit {
    ~HaltMixerAtExit() {
        if (sound.mixerOpen) {
            Mixer()->HaltChannel(-1);
        }
    }
} haltMixerAtExit;

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The "fmt " body at offset 20, if it is PCM the conversion can take.
bool ReadWaveFormat(const uint8_t* body, WaveFormat* out) {
    const uint16_t tag = ReadLe16(body);
    const uint16_t channels = ReadLe16(body + 2);
    const uint32_t rate = ReadLe32(body + 4);
    const uint16_t bits = ReadLe16(body + 14);
    if (tag != kPcmFormatTag || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        rate < kLowestRate || rate > kHighestRate) {
        return false;
    }
    out->format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    out->channels = static_cast<uint8_t>(channels);
    out->rate = static_cast<int32_t>(rate);
    out->frameBytes = channels * (bits / 8u);
    return true;
}

// Walks the image as the format lays it out: "RIFF", "fmt " as the first chunk, then chunk
// after chunk (8 + size each) until one is "data"; a step that reaches the RIFF end (8 + the
// RIFF size) without meeting "data" fails. Every read stays inside bytes[0..length),
// whatever the sizes in the image claim.
bool ParseWave(const uint8_t* bytes, size_t length, WaveImage* out) {
    constexpr size_t kFmtBody = 20;
    constexpr size_t kPcmFmtSize = 16;
    if (bytes == nullptr || length < kFmtBody || !IdIs(bytes, "RIFF") ||
        !IdIs(bytes + 12, "fmt ")) {
        return false;
    }
    const uint64_t fmtSize = ReadLe32(bytes + 16);
    if (fmtSize < kPcmFmtSize || kFmtBody + fmtSize > length ||
        !ReadWaveFormat(bytes + kFmtBody, &out->format)) {
        return false;
    }
    const uint64_t riffEnd = 8 + uint64_t{ReadLe32(bytes + 4)};
    uint64_t position = kFmtBody + fmtSize;
    for (;;) {
        if (position + 8 > length) {
            return false;  // no whole chunk header left in the image
        }
        if (IdIs(bytes + position, "data")) {
            break;
        }
        position += 8 + uint64_t{ReadLe32(bytes + position + 4)};
        if (position >= riffEnd) {
            return false;
        }
    }
    const uint64_t dataSize = ReadLe32(bytes + position + 4);
    if (position + 8 + dataSize > length) {
        return false;  // the samples would run past the image
    }
    // Only whole sample frames can be converted; an image without one has nothing to play.
    out->samples = bytes + position + 8;
    out->sampleBytes = dataSize - dataSize % out->format.frameBytes;
    return out->sampleBytes > 0;
}

// The image's samples copied into a buffer the new effect owns; false when SDL cannot convert
// them to the mixer's format.
bool PrepareConversion(const WaveImage& image, Conversion* out) {
    SDL_AudioCVT& cvt = out->cvt;
    if (SDL_BuildAudioCVT(&cvt, image.format.format, image.format.channels, image.format.rate,
                          kMixerFormat, kMixerChannels, kMixerRate) < 0 ||
        image.sampleBytes > static_cast<size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) {
        return false;
    }
    // Only the samples are copied here; the room the conversion needs beside them is made
    // where it runs, so a conversion put on another thread costs the caller little.
    out->effect = std::make_unique<Effect>();
    out->effect->samples.assign(image.samples, image.samples + image.sampleBytes);
    out->sampleBytes = image.sampleBytes;
    return true;
}

// The prepared samples in the mixer's format; nullptr when nothing came out. Touches nothing
// but the conversion's own buffer, so it may run on any thread.
std::unique_ptr<Effect> Convert(Conversion conversion) {
    SDL_AudioCVT& cvt = conversion.cvt;
    std::unique_ptr<Effect> effect = std::move(conversion.effect);
    effect->samples.resize(conversion.sampleBytes * static_cast<size_t>(cvt.len_mult));
    cvt.buf = effect->samples.data();
    cvt.len = static_cast<int>(conversion.sampleBytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        return nullptr;
    }
    effect->samples.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt)
                                           : conversion.sampleBytes);
    if (effect->samples.empty()) {
        return nullptr;
    }
    effect->samples.shrink_to_fit();
    effect->chunk.allocated = 0;  // the buffer belongs to the effect, not to the mixer
    effect->chunk.abuf = effect->samples.data();
    effect->chunk.alen = static_cast<Uint32>(effect->samples.size());
    effect->chunk.volume = MIX_MAX_VOLUME;
    return effect;
}

Record* Find(int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(sound.table.size())) {
        return nullptr;
    }
    return &sound.table[static_cast<size_t>(number)];
}

// Grows the table (and the mixer's channels, one per record) so `number` fits.
void GrowFor(int32_t number) {
    if (number < static_cast<int32_t>(sound.table.size())) {
        return;
    }
    const size_t size = static_cast<size_t>(number) + kTableStep;
    sound.table.resize(size);
    sound.playCounts.resize(size);
    if (sound.mixerOpen) {
        Mixer()->AllocateChannels(static_cast<int>(size));
    }
}

// Puts a converted effect in place of the number's earlier one, whose channel stops before
// its samples go away.
void Install(int32_t number, std::unique_ptr<Effect> effect) {
    Record& record = sound.table[static_cast<size_t>(number)];
    if (record.ready != nullptr && sound.mixerOpen) {
        Mixer()->HaltChannel(number);
    }
    record.ready = std::move(effect);
}

// The number's conversion under way, waited for and put in place.
void Settle(int32_t number) {
    Record& record = sound.table[static_cast<size_t>(number)];
    if (!record.pending.valid()) {
        return;
    }
    std::unique_ptr<Effect> effect = record.pending.get();
    if (effect != nullptr) {
        Install(number, std::move(effect));
    }
}

// The library loaded and the mixer's device opened: on PrepareSoundAhead's thread, or here.
bool OpenDevice() {
    const MixerCalls* mix = Mixer();
    // The mixer counts its opens; the music player may open it with the same format too.
    return mix != nullptr && OpenMixerDevice(*mix);
}

// OpenDevice on a thread of its own, which SDL does not know: what SDL keeps per thread (the
// text of an error) is freed before the thread ends.
bool OpenDeviceOnThread() {
    const bool opened = OpenDevice();
    SDL_TLSCleanup();
    return opened;
}

void QuitAudio() {
    if (sound.audioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sound.audioInit = false;
    }
}

// Completes the open PrepareSound or PrepareSoundAhead began: once the thread opening the
// device is done, or at once (waiting for it) when `wait`.
void OpenPending(bool wait) {
    if (!sound.openPending) {
        return;
    }
    std::future<bool>& opening = sound.opening;
    if (!wait && opening.valid() &&
        opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    const bool opened = opening.valid() ? opening.get() : OpenDevice();
    sound.openPending = false;
    if (!opened) {
        QuitAudio();
        return;
    }
    sound.mixerOpen = true;
    Mixer()->AllocateChannels(static_cast<int>(sound.table.size()));
    StartMasterBus(kMixerRate, kMixerChannels);
}

// Starts SDL's audio and leaves the mixer to be opened; false where it is open or pending
// already, or where there is no audio at all (the game is then silent).
bool StartAudio() {
    if (sound.mixerOpen || sound.openPending || SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        return false;
    }
    sound.audioInit = true;
    sound.openPending = true;
    return true;
}

}  // namespace

void PrepareSoundAhead() {
    if (!StartAudio()) {
        return;
    }
    // The music engine's thread first: a thread started while a library loads waits for the
    // load to end, and the first song would start that one.
    PrepareMidiEngine(kMixerRate, kMixerChannels);
    sound.opening = std::async(std::launch::async, OpenDeviceOnThread);
}

int32_t PrepareSound() {
    StartAudio();
    OpenPending(true);
    return sound.mixerOpen ? 1 : 0;
}

bool OpenPendingSound(bool wait) {
    OpenPending(wait);
    return sound.openPending;
}

int32_t EffectFromWave(int32_t number, const uint8_t* bytes, size_t length) {
    WaveImage image;
    if (number < 0 || number > kMaxSoundNumber || !ParseWave(bytes, length, &image)) {
        return 0;
    }
    Conversion conversion;
    if (!PrepareConversion(image, &conversion)) {
        return 0;
    }
    if (image.sampleBytes / image.format.frameBytes <= kConvertAtOnceFrames) {
        std::unique_ptr<Effect> effect = Convert(std::move(conversion));
        if (effect == nullptr) {
            return 0;
        }
        GrowFor(number);
        Settle(number);  // an earlier conversion must not land over this one
        Install(number, std::move(effect));
        return 1;
    }
    GrowFor(number);
    // The earlier effect would never sound again (a play waits for the new one): it goes now
    // rather than being held beside it.
    Settle(number);
    Install(number, nullptr);
    sound.table[static_cast<size_t>(number)].pending =
        std::async(std::launch::async, Convert, std::move(conversion));
    return 1;
}

int32_t PlayEffect(int32_t number) {
    if (number >= 0 && number < static_cast<int32_t>(sound.playCounts.size())) {
        ++sound.playCounts[static_cast<size_t>(number)];
    }
    Record* record = Find(number);
    if (record == nullptr) {
        return 0;
    }
    OpenPending(true);
    if (!sound.mixerOpen) {
        return 0;
    }
    Settle(number);
    if (record->ready == nullptr) {
        return 0;
    }
    // One voice per number: the channel is the number, so a replay cuts off the last one.
    const MixerCalls* mix = Mixer();
    mix->HaltChannel(number);
    mix->Volume(number, sound.volumePercent * kEffectLevel / 100);
    return mix->PlayChannelTimed(number, &record->ready->chunk, 0, -1) == number ? 1 : 0;
}

void SetEffectsVolume(int32_t percent) { sound.volumePercent = std::clamp(percent, 0, 100); }

int32_t SoundTableSize() { return static_cast<int32_t>(sound.table.size()); }

int32_t EffectPlayCount(int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(sound.playCounts.size())) {
        return 0;
    }
    return sound.playCounts[static_cast<size_t>(number)];
}

void ShutdownSound() {
    OpenPending(true);  // a device still opening is closed below like any other
    if (sound.mixerOpen) {
        Mixer()->HaltChannel(-1);
    }
    sound.table.clear();
    sound.playCounts.clear();
    if (sound.mixerOpen) {
        StopMasterBus();
        Mixer()->CloseAudio();
    }
    QuitAudio();
    sound = SoundState{};
}

}  // namespace runtime
