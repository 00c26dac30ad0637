// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Sound effects: the WAV walk on well-formed and malformed images, the numbered table and
// playback on the mixer's channels (dummy audio driver).
#include "runtime/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/media.h"
#include "runtime/sound/sound_testing.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutLe32(Bytes* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutLe16(Bytes* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

void PutId(Bytes* out, const char* id) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<uint8_t>(id[i]));
    }
}

// One chunk: id, size as given (it may lie), then the body.
void PutChunk(Bytes* out, const char* id, const Bytes& body, uint32_t size) {
    PutId(out, id);
    PutLe32(out, size);
    out->insert(out->end(), body.begin(), body.end());
}

void PutChunk(Bytes* out, const char* id, const Bytes& body) {
    PutChunk(out, id, body, static_cast<uint32_t>(body.size()));
}

struct Format {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 8;
    bool extraSize = false;  // the 18-byte form with a trailing extra-size word
};

Bytes FmtBody(const Format& f) {
    Bytes body;
    const uint16_t align = static_cast<uint16_t>(f.channels * f.bits / 8);
    PutLe16(&body, f.tag);
    PutLe16(&body, f.channels);
    PutLe32(&body, f.rate);
    PutLe32(&body, f.rate * align);
    PutLe16(&body, align);
    PutLe16(&body, f.bits);
    if (f.extraSize) {
        PutLe16(&body, 0);
    }
    return body;
}

// "RIFF" + size + "WAVE" in front of the chunks, the size counting from offset 8.
Bytes Riff(const Bytes& chunks) {
    Bytes image;
    PutId(&image, "RIFF");
    PutLe32(&image, static_cast<uint32_t>(chunks.size() + 4));
    PutId(&image, "WAVE");
    image.insert(image.end(), chunks.begin(), chunks.end());
    return image;
}

Bytes Samples(size_t count) {
    Bytes samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<uint8_t>(128 + ((i / 50) % 2 == 0 ? 60 : -60));
    }
    return samples;
}

// A plain image: "fmt " then "data" with `frames` 8-bit mono samples.
Bytes Wave(size_t frames, const Format& format = {}) {
    Bytes chunks;
    PutChunk(&chunks, "fmt ", FmtBody(format));
    PutChunk(&chunks, "data", Samples(frames * format.channels * format.bits / 8));
    return Riff(chunks);
}

int32_t Register(int32_t number, const Bytes& image) {
    return runtime::EffectFromWave(number, image.data(), image.size());
}

// Bytes per sample frame of the opened mixer.
uint32_t MixerFrameBytes() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
}

// The length in the mixer's format of the sound playing on `channel` (0 when none).
uint32_t PlayingLength(int32_t channel) {
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    return Mix_Playing(channel) != 0 && chunk != nullptr ? chunk->alen : 0;
}

int MixerRate() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return rate;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_NE(runtime::PrepareSound(), 0);
    }
    void TearDown() override { runtime::ShutdownSound(); }
};

// Long enough (2 s at the mixer's rate) to be still sounding while a test looks.
constexpr size_t kLongFrames = 88200;

TEST_F(SoundTest, PlainImagePlaysOnItsOwnChannel) {
    ASSERT_EQ(MixerRate(), 44100);
    ASSERT_NE(Register(5, Wave(kLongFrames)), 0);
    EXPECT_EQ(runtime::PlayEffect(5), 1);
    EXPECT_EQ(Mix_Playing(5), 1);
    EXPECT_EQ(PlayingLength(5), kLongFrames * MixerFrameBytes());
    EXPECT_EQ(runtime::EffectPlayCount(5), 1);
}

// Each malformed image fails and the sound registered before under the number stays.
TEST_F(SoundTest, MalformedImagesFailAndKeepTheEarlierSound) {
    const Bytes fmt = FmtBody({});
    const Bytes data = Samples(100);
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases;

    Bytes bmp = {'B', 'M'};
    bmp.resize(64, 0);
    cases.push_back({"a BMP image", bmp});
    Bytes notRiff = Wave(100);
    notRiff[0] = 'R';
    notRiff[1] = 'I';
    notRiff[2] = 'F';
    notRiff[3] = 'X';
    cases.push_back({"not RIFF", notRiff});
    {
        Bytes chunks;
        PutChunk(&chunks, "fact", {1, 0, 0, 0});
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "data", data);
        cases.push_back({"fmt not first", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "fact", {1, 0, 0, 0});
        cases.push_back({"data missing", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "fact", {1, 0, 0, 0}, 0xFFFFFFF0u);
        PutChunk(&chunks, "data", data);
        cases.push_back({"chunk size past the end", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt, 0xFFFFFFF0u);
        PutChunk(&chunks, "data", data);
        cases.push_back({"fmt size past the end", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "data", data, 101);
        cases.push_back({"data size past the end", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "data", {});
        cases.push_back({"zero-length data", Riff(chunks)});
    }
    {
        // The RIFF size ends right after the fact chunk: the step past it meets its end.
        Bytes chunks;
        PutChunk(&chunks, "fmt ", fmt);
        PutChunk(&chunks, "fact", {1, 0, 0, 0});
        PutChunk(&chunks, "data", data);
        Bytes image = Riff(chunks);
        image[4] = 4 + 8 + 16 + 8 + 4;
        image[5] = image[6] = image[7] = 0;
        cases.push_back({"data beyond the RIFF end", image});
    }
    {
        Bytes image = Wave(100);
        image.resize(30);
        cases.push_back({"truncated header", image});
    }
    {
        Bytes image = Wave(100);
        image.resize(14);
        cases.push_back({"cut inside the first chunk id", image});
    }
    {
        // One byte of 16-bit samples holds no whole frame.
        Bytes chunks;
        PutChunk(&chunks, "fmt ", FmtBody({.bits = 16}));
        PutChunk(&chunks, "data", {7});
        cases.push_back({"odd data size under one frame", Riff(chunks)});
    }
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", Bytes(fmt.begin(), fmt.begin() + 14));
        PutChunk(&chunks, "data", data);
        cases.push_back({"fmt shorter than 16", Riff(chunks)});
    }
    cases.push_back({"float samples", Wave(100, {.tag = 3, .bits = 16})});
    cases.push_back({"24-bit samples", Wave(100, {.bits = 24})});
    cases.push_back({"three channels", Wave(100, {.channels = 3})});
    cases.push_back({"rate 0", Wave(100, {.rate = 0})});
    cases.push_back({"empty image", {}});

    ASSERT_NE(Register(3, Wave(kLongFrames)), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Register(3, c.image), 0);
        ASSERT_EQ(runtime::PlayEffect(3), 1);
        EXPECT_EQ(PlayingLength(3), kLongFrames * MixerFrameBytes());
    }
    EXPECT_EQ(runtime::EffectFromWave(3, nullptr, 100), 0);
    EXPECT_EQ(Register(-1, Wave(100)), 0);
    // Numbers the table cannot hold are refused without growing it.
    EXPECT_EQ(Register(65536, Wave(100)), 0);
    EXPECT_EQ(Register(2147483647, Wave(100)), 0);
    EXPECT_EQ(runtime::SoundTableSize(), 64);
    EXPECT_NE(Register(65535, Wave(100)), 0);
    EXPECT_EQ(runtime::SoundTableSize(), 65535 + 64);
}

// The embedded images' layouts: 18-byte fmt with a fact chunk, 16-byte fmt straight to data,
// and an odd-sized chunk walked past by exactly 8 + its size.
TEST_F(SoundTest, AcceptedLayouts) {
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases;
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", FmtBody({.rate = 22050, .extraSize = true}));
        PutChunk(&chunks, "fact", {100, 0, 0, 0});
        PutChunk(&chunks, "data", Samples(100));
        cases.push_back({"fact skipped", Riff(chunks)});
    }
    cases.push_back({"16-byte fmt, 16-bit", Wave(100, {.rate = 22050, .bits = 16})});
    cases.push_back({"11025 Hz stereo", Wave(100, {.channels = 2, .rate = 11025})});
    {
        Bytes chunks;
        PutChunk(&chunks, "fmt ", FmtBody({}));
        PutChunk(&chunks, "note", {1, 2, 3});
        PutChunk(&chunks, "data", Samples(100));
        cases.push_back({"odd chunk without pad", Riff(chunks)});
    }
    {
        // "data" is looked for before the RIFF end is: a RIFF size of 0 does not hide it.
        Bytes image = Wave(100);
        image[4] = image[5] = image[6] = image[7] = 0;
        cases.push_back({"RIFF size 0, data right after fmt", image});
    }
    {
        // A trailing half frame of 16-bit samples is dropped.
        Bytes chunks;
        PutChunk(&chunks, "fmt ", FmtBody({.bits = 16}));
        PutChunk(&chunks, "data", Samples(201));
        cases.push_back({"odd data size", Riff(chunks)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Register(7, c.image), 0);
        EXPECT_EQ(runtime::PlayEffect(7), 1);
        EXPECT_GT(Mix_GetChunk(7)->alen, 0u);
    }
}

TEST_F(SoundTest, ReRegisteringReplaces) {
    ASSERT_NE(Register(2, Wave(kLongFrames)), 0);
    ASSERT_NE(Register(2, Wave(kLongFrames / 2)), 0);
    ASSERT_EQ(runtime::PlayEffect(2), 1);
    EXPECT_EQ(PlayingLength(2), kLongFrames / 2 * MixerFrameBytes());
}

// Short images convert at once, long ones on a thread: whichever order they come in, the
// number plays the last one registered, and the first play waits for it rather than failing.
TEST_F(SoundTest, LastRegisteredWinsAcrossConversionPaths) {
    struct Case {
        const char* name;
        size_t first, second;
    };
    const Case cases[] = {
        {"long, then short", kLongFrames, 1000},
        {"short, then long", 1000, kLongFrames},
        {"long, then shorter long", kLongFrames, kLongFrames / 2},
    };
    int32_t number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Register(number, Wave(c.first)), 0);
        ASSERT_NE(Register(number, Wave(c.second)), 0);
        ASSERT_EQ(runtime::PlayEffect(number), 1);
        EXPECT_EQ(Mix_GetChunk(number)->alen, c.second * MixerFrameBytes());
        ++number;
    }
}

// A long image that needs resampling, its bytes overwritten and freed as soon as it is
// registered: it plays the samples SDL makes of the original.
TEST_F(SoundTest, LongImageConvertsItsOwnCopyOfTheSamples) {
    const Format format{.rate = 11025};
    auto image = std::make_unique<Bytes>(Wave(kLongFrames, format));
    const Bytes original = Samples(kLongFrames);
    ASSERT_NE(Register(30, *image), 0);
    std::fill(image->begin(), image->end(), uint8_t{0x55});
    image.reset();

    int rate = 0;
    Uint16 outFormat = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &outFormat, &channels);
    SDL_AudioCVT cvt;
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, 11025, outFormat, channels, rate), 0);
    Bytes expected(original.size() * cvt.len_mult);
    std::copy(original.begin(), original.end(), expected.begin());
    cvt.buf = expected.data();
    cvt.len = static_cast<int>(original.size());
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
    expected.resize(cvt.len_cvt);

    ASSERT_EQ(runtime::PlayEffect(30), 1);
    const Mix_Chunk* chunk = Mix_GetChunk(30);
    ASSERT_EQ(chunk->alen, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), chunk->abuf));
}

TEST_F(SoundTest, ReplayRestartsOneVoiceAndNumbersMix) {
    ASSERT_NE(Register(10, Wave(kLongFrames)), 0);
    ASSERT_NE(Register(11, Wave(kLongFrames)), 0);
    ASSERT_EQ(runtime::PlayEffect(10), 1);
    ASSERT_EQ(runtime::PlayEffect(10), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    ASSERT_EQ(runtime::PlayEffect(11), 1);
    EXPECT_EQ(Mix_Playing(10), 1);
    EXPECT_EQ(Mix_Playing(11), 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(runtime::EffectPlayCount(10), 2);
    EXPECT_EQ(runtime::EffectPlayCount(11), 1);
}

TEST_F(SoundTest, EmptyNumbersPlayNothing) {
    EXPECT_EQ(runtime::PlayEffect(0), 0);
    EXPECT_EQ(runtime::PlayEffect(500), 0);
    EXPECT_EQ(runtime::PlayEffect(-4), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(runtime::EffectPlayCount(0), 1);
}

TEST_F(SoundTest, TableGrowsByStep) {
    EXPECT_EQ(runtime::SoundTableSize(), 64);
    ASSERT_NE(Register(63, Wave(100)), 0);
    EXPECT_EQ(runtime::SoundTableSize(), 64);
    ASSERT_NE(Register(200, Wave(kLongFrames)), 0);
    EXPECT_EQ(runtime::SoundTableSize(), 264);
    EXPECT_EQ(runtime::PlayEffect(200), 1);
    EXPECT_EQ(Mix_Playing(200), 1);
    EXPECT_EQ(runtime::PlayEffect(63), 1);
}

// Start-up leaves the mixer to open later; an effect made and played before it has opened
// plays in full, as after PrepareSound.
TEST(SoundOpenedLate, EffectAskedForBeforeTheMixerOpensStillPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    runtime::PrepareSoundAhead();
    ASSERT_NE(Register(5, Wave(kLongFrames)), 0);
    EXPECT_EQ(runtime::PlayEffect(5), 1);
    EXPECT_EQ(Mix_Playing(5), 1);
    EXPECT_EQ(MixerRate(), 44100);
    EXPECT_EQ(PlayingLength(5), kLongFrames * MixerFrameBytes());
    runtime::ShutdownMedia();  // the music engine PrepareSoundAhead started
    runtime::ShutdownSound();
}

TEST(SoundWithoutDevice, StaysSilentAndStillMakesEffects) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(runtime::PrepareSound(), 0);
    EXPECT_NE(Register(0, Wave(100)), 0);
    EXPECT_EQ(Register(0, Wave(100, {.bits = 24})), 0);
    EXPECT_EQ(runtime::PlayEffect(0), 0);
    EXPECT_EQ(runtime::EffectPlayCount(0), 1);
    runtime::ShutdownSound();
    EXPECT_EQ(runtime::SoundTableSize(), 64);
}

}  // namespace
