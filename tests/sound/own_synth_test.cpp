// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Our SoundFont synthesiser on small fonts made here, at one frame a millisecond: the volume
// envelope's stages, pitch from the root key and the bend range, the loop modes, note off
// under the sustain pedal, the channel-mode messages, the voice limit, and the same samples
// for the same events.
#include "runtime/sound/own_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/soundfont_builder.h"

namespace {

using runtime::MidiEvent;
using runtime::MidiSynth;
using sf_test::Gen;

constexpr int32_t kRate = 1000;
constexpr int32_t kRoot = 60;
constexpr double kCentre = 0.70710678118654752;  // either side's share of a centred voice

std::shared_ptr<const runtime::SoundFont> Loaded(const sf_test::Font& font) {
    const std::vector<uint8_t> bytes = sf_test::Build(font);
    std::string why;
    auto read = runtime::SoundFont::Read(bytes.data(), bytes.size(), &why);
    EXPECT_TRUE(read) << why;
    return read ? std::make_shared<const runtime::SoundFont>(std::move(*read)) : nullptr;
}

// A ramp sample (0, 100, 200, ...) of `length` at the output's rate, looped over
// [loopStart, loopEnd), in one preset whose zone carries `gens`.
std::shared_ptr<const runtime::SoundFont> Font(std::vector<Gen> gens, uint32_t length = 400,
                                               uint32_t loopStart = 100, uint32_t loopEnd = 200) {
    sf_test::Font font;
    for (uint32_t i = 0; i < length; ++i) font.samples.push_back(static_cast<int16_t>(i * 10));
    font.headers = {{0, length, loopStart, loopEnd, static_cast<uint32_t>(kRate), kRoot}};
    gens.push_back({runtime::kGenSampleId, 0});
    font.instruments = {{{gens}}};
    font.presets = {{0, 0, {{{{runtime::kGenInstrument, 0}}}}},
                    {0, 128, {{{{runtime::kGenInstrument, 0}}}}}};
    return Loaded(font);
}

// A sample of one constant level, looped whole: what comes out is the envelope.
std::shared_ptr<const runtime::SoundFont> LevelFont(std::vector<Gen> gens) {
    sf_test::Font font;
    font.samples.assign(100, 16384);
    font.headers = {{0, 100, 0, 100, static_cast<uint32_t>(kRate), kRoot}};
    gens.push_back({runtime::kGenSampleModes, 1});
    gens.push_back({runtime::kGenSampleId, 0});
    font.instruments = {{{gens}}};
    font.presets = {{0, 0, {{{{runtime::kGenInstrument, 0}}}}}};
    return Loaded(font);
}

std::unique_ptr<MidiSynth> Synth(std::shared_ptr<const runtime::SoundFont> font) {
    auto synth = runtime::MakeSoundFontSynth(std::move(font), kRate, 1.0);
    synth->Send({0, 0xB0, 7, 127});  // full volume: levels read as the sample gives them
    return synth;
}

void NoteOn(MidiSynth& s, int key, int channel = 0) {
    s.Send({0, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 127});
}
void NoteOff(MidiSynth& s, int key) { s.Send({0, 0x80, static_cast<uint8_t>(key), 0}); }
void Control(MidiSynth& s, int number, int value) {
    s.Send({0, 0xB0, static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
}

// The left channel of `frames` frames, as sample units of the font (0..32767).
std::vector<double> Left(MidiSynth& s, int32_t frames) {
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    s.Render(stereo.data(), frames);
    std::vector<double> left;
    for (int32_t i = 0; i < frames; ++i) left.push_back(stereo[2 * i] * 32768.0 / kCentre);
    return left;
}

TEST(OwnSynthEnvelope, DelayAttackHoldDecaySustainRelease) {
    // Delay 125 ms, attack 250 ms, hold 125 ms, decay 500 ms a 100 dB, sustain -20 dB,
    // release 500 ms a 100 dB (timecents: 1200 * log2 of the seconds).
    auto synth = Synth(LevelFont({{runtime::kGenDelayVolEnv, static_cast<uint16_t>(-3600)},
                                  {runtime::kGenAttackVolEnv, static_cast<uint16_t>(-2400)},
                                  {runtime::kGenHoldVolEnv, static_cast<uint16_t>(-3600)},
                                  {runtime::kGenDecayVolEnv, static_cast<uint16_t>(-1200)},
                                  {runtime::kGenSustainVolEnv, 200},
                                  {runtime::kGenReleaseVolEnv, static_cast<uint16_t>(-1200)}}));
    NoteOn(*synth, kRoot);
    const std::vector<double> held = Left(*synth, 1200);
    NoteOff(*synth, kRoot);
    const std::vector<double> released = Left(*synth, 500);
    const double full = 16384;
    EXPECT_EQ(held[100], 0.0);                    // in the delay
    EXPECT_NEAR(held[125 + 125], full / 2, 200);  // half way up the linear attack
    EXPECT_NEAR(held[375 + 60], full, 1);         // holding
    // 10 dB down half way through the 20 dB of decay, then the sustain level.
    EXPECT_NEAR(held[500 + 50], full * std::pow(10, -0.5), 200);
    EXPECT_NEAR(held[1100], full / 10, 2);
    // The release falls 20 dB in 100 ms, and the voice ends below -100 dB (80 dB on).
    EXPECT_NEAR(released[100], full / 100, 5);
    EXPECT_EQ(released[499], 0.0);
}

TEST(OwnSynthEnvelope, KeyScalesTheDecay) {
    // Decay 1 s at key 60, halved an octave up by 100 timecents per key.
    const auto font = LevelFont({{runtime::kGenDecayVolEnv, 0},
                                 {runtime::kGenKeyToVolEnvDecay, 100},
                                 {runtime::kGenSustainVolEnv, 1000}});
    auto middle = Synth(font), high = Synth(font);
    NoteOn(*middle, kRoot);
    NoteOn(*high, kRoot + 12);
    const double middleAt = Left(*middle, 101)[100];
    // The high note plays its sample an octave up: same constant level.
    const double highAt = Left(*high, 51)[50];
    EXPECT_NEAR(middleAt, highAt, 1);
    EXPECT_NEAR(middleAt, 16384 * std::pow(10, -0.5), 50);  // 10 dB down after 100 ms
}

struct PitchCase {
    const char* what;
    int key;
    std::vector<MidiEvent> before;  // sent before the note
    std::vector<int16_t> tuning;    // coarse, fine, scale tuning
    double step;                    // sample frames per output frame
};

void PrintTo(const PitchCase& c, std::ostream* out) { *out << c.what; }

class OwnSynthPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(OwnSynthPitch, ReadsTheSampleAtItsStep) {
    const PitchCase& c = GetParam();
    auto synth = Synth(Font({{runtime::kGenCoarseTune, static_cast<uint16_t>(c.tuning[0])},
                             {runtime::kGenFineTune, static_cast<uint16_t>(c.tuning[1])},
                             {runtime::kGenScaleTuning, static_cast<uint16_t>(c.tuning[2])}}));
    for (const MidiEvent& e : c.before) synth->Send(e);
    NoteOn(*synth, c.key);
    const std::vector<double> out = Left(*synth, 40);
    // A ramp read through the interpolation is the ramp at the position (after the first
    // frames, whose neighbours lie before the sample's start).
    for (int i = 4; i < 40; ++i) EXPECT_NEAR(out[i], 10 * c.step * i, 0.5) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnSynthPitch,
    testing::Values(
        PitchCase{"root key", kRoot, {}, {0, 0, 100}, 1.0},
        PitchCase{"an octave up", kRoot + 12, {}, {0, 0, 100}, 2.0},
        PitchCase{"coarse tune up an octave", kRoot, {}, {12, 0, 100}, 2.0},
        PitchCase{"fine tune down 1200 cents", kRoot + 12, {}, {0, -1200, 100}, 1.0},
        PitchCase{"scale tuning 50 cents a key", kRoot + 24, {}, {0, 0, 50}, 2.0},
        PitchCase{
            "bend down its default 2 semitones", kRoot + 2, {{0, 0xE0, 0, 0}}, {0, 0, 100}, 1.0},
        PitchCase{"bend range set to 12 by RPN 0",
                  kRoot + 12,
                  {{0, 0xB0, 101, 0}, {0, 0xB0, 100, 0}, {0, 0xB0, 6, 12}, {0, 0xE0, 0, 0}},
                  {0, 0, 100},
                  1.0},
        PitchCase{"a non-registered parameter leaves the range",
                  kRoot + 2,
                  {{0, 0xB0, 99, 0}, {0, 0xB0, 98, 0}, {0, 0xB0, 6, 12}, {0, 0xE0, 0, 0}},
                  {0, 0, 100},
                  1.0}));

// A damaged font may ask a pitch no sample can be read at (a rate of 2^32 - 1 Hz, 1200 cents
// a key, four octaves up, the top key): the voice still renders, its reads inside the loop.
TEST(OwnSynthPitch, APitchFarPastHearingStillRendersInsideTheLoop) {
    sf_test::Font font;
    for (int16_t i = 0; i < 8; ++i) font.samples.push_back(static_cast<int16_t>(1000 * (i + 1)));
    font.headers = {{0, 8, 2, 5, 0xFFFFFFFF, kRoot}};
    font.instruments = {{{{{runtime::kGenSampleModes, 1},
                           {runtime::kGenScaleTuning, 1200},
                           {runtime::kGenCoarseTune, 48},
                           {runtime::kGenSampleId, 0}}}}};
    font.presets = {{0, 0, {{{{runtime::kGenInstrument, 0}}}}}};
    auto synth = Synth(Loaded(font));
    NoteOn(*synth, 127);
    for (const double level : Left(*synth, 64)) {
        ASSERT_TRUE(std::isfinite(level));
        EXPECT_LE(std::abs(level), 8000.0 * 1.5);  // the loop's samples, and the curve's overshoot
    }
}

struct LoopCase {
    const char* what;
    uint16_t mode;
    bool release;     // note off at frame 150
    int32_t frame;    // a frame to look at
    double expected;  // the ramp value there (sample index * 10), or 0 for silence
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.what; }

class OwnSynthLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(OwnSynthLoop, PlaysTheSampleAsItsModeSays) {
    const LoopCase& c = GetParam();
    // Release 10 s, so that a released note goes on sounding.
    auto synth =
        Synth(Font({{runtime::kGenSampleModes, c.mode}, {runtime::kGenReleaseVolEnv, 3986}}));
    NoteOn(*synth, kRoot);
    std::vector<double> out = Left(*synth, 150);
    if (c.release) NoteOff(*synth, kRoot);
    const std::vector<double> rest = Left(*synth, 450);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_NEAR(out[c.frame], c.expected, c.expected * 0.01 + 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OwnSynthLoop,
    testing::Values(
        // No loop: the ramp to its end at frame 400, then silence.
        LoopCase{"no loop, within", 0, false, 250, 2500},
        LoopCase{"no loop, after", 0, false, 450, 0},
        // Looping over [100, 200): frame 250 reads sample 150, frame 450 sample 150.
        LoopCase{"loop, once round", 1, false, 250, 1500},
        LoopCase{"loop, three times round", 1, false, 450, 1500},
        // Released, the voice falls 0.01 dB a frame: 3 dB by frame 450.
        LoopCase{"loop, released too", 1, true, 450, 1500 * std::pow(10, -3.0 / 20)},
        // Loop while held, then on to the end: released at 150 (sample 150), frame 230 reads
        // past the loop's end at sample 230.
        LoopCase{"loop until release, held", 3, false, 230, 1300},
        LoopCase{"loop until release, released", 3, true, 230, 2300 * std::pow(10, -0.8 / 20)},
        LoopCase{"loop until release, its end", 3, true, 420, 0}));

TEST(OwnSynthNotes, SustainPedalHoldsReleasedNotes) {
    const auto font = LevelFont({{runtime::kGenReleaseVolEnv, static_cast<uint16_t>(-12000)}});
    auto synth = Synth(font);
    Control(*synth, 64, 127);
    NoteOn(*synth, kRoot);
    Left(*synth, 10);
    NoteOff(*synth, kRoot);
    EXPECT_NEAR(Left(*synth, 20)[19], 16384, 1) << "held by the pedal";
    Control(*synth, 64, 0);
    EXPECT_EQ(Left(*synth, 20)[19], 0.0) << "released with the pedal";

    NoteOn(*synth, kRoot);
    Left(*synth, 10);
    NoteOff(*synth, kRoot);
    EXPECT_EQ(Left(*synth, 20)[19], 0.0) << "released at once without it";
}

struct ModeMessage {
    const char* what;
    std::vector<MidiEvent> messages;
    bool silent;  // the held note is silent 20 ms after
};

void PrintTo(const ModeMessage& c, std::ostream* out) { *out << c.what; }

class OwnSynthChannelMode : public testing::TestWithParam<ModeMessage> {};

TEST_P(OwnSynthChannelMode, EndsOrKeepsTheHeldNote) {
    // Release 10 s: only a message that cuts the sound silences the note soon.
    auto synth = Synth(LevelFont({{runtime::kGenReleaseVolEnv, 3986}}));
    NoteOn(*synth, kRoot);
    Left(*synth, 10);
    for (const MidiEvent& e : GetParam().messages) synth->Send(e);
    const double after = Left(*synth, 20)[19];
    if (GetParam().silent) {
        EXPECT_EQ(after, 0.0);
    } else {
        EXPECT_GT(after, 1000.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OwnSynthChannelMode,
    testing::Values(ModeMessage{"all sounds off", {{0, 0xB0, 120, 0}}, true},
                    ModeMessage{"all sounds off on another channel", {{0, 0xB1, 120, 0}}, false},
                    ModeMessage{"all notes off releases", {{0, 0xB0, 123, 0}}, false},
                    ModeMessage{"expression to zero", {{0, 0xB0, 11, 0}}, true},
                    ModeMessage{"reset all controllers restores expression",
                                {{0, 0xB0, 11, 0}, {0, 0xB0, 121, 0}},
                                false}));

TEST(OwnSynthNotes, ResetSilencesEverything) {
    auto synth = Synth(LevelFont({{runtime::kGenReleaseVolEnv, 3986}}));
    NoteOn(*synth, kRoot);
    NoteOn(*synth, kRoot, 9);
    Left(*synth, 10);
    synth->Reset();
    const std::vector<double> after = Left(*synth, 10);
    EXPECT_EQ(after[9], 0.0);
}

TEST(OwnSynthNotes, TheVoiceLimitStealsTheOldest) {
    // Every voice at the same level: the output counts the voices that sound. (Keys from 40
    // up, whose first frames lie past the sample's first one.)
    constexpr int kFirst = 40;
    auto synth = Synth(LevelFont({}));
    for (int32_t n = 0; n < runtime::kMaxOwnVoices; ++n) NoteOn(*synth, kFirst + n);
    const double all = Left(*synth, 10)[9];
    NoteOn(*synth, kFirst + runtime::kMaxOwnVoices);  // one more: the first voice makes way
    const double after = Left(*synth, 10)[9];
    EXPECT_NEAR(all, 16384.0 * runtime::kMaxOwnVoices, 1);
    EXPECT_NEAR(after, all, 1);  // still as many voices, each at the same level
    // The first key was the one taken: its note off changes nothing.
    NoteOff(*synth, kFirst);
    EXPECT_NEAR(Left(*synth, 10)[9], after, 1);
    NoteOff(*synth, kFirst + 1);
    EXPECT_LT(Left(*synth, 10)[9], after - 16000);
}

// The same events give the same samples, bit for bit, from a fresh synthesiser and after a
// reset; with the filter, the effects and both LFOs working.
TEST(OwnSynthDeterminism, SameEventsSameSamples) {
    const auto font = Font({{runtime::kGenSampleModes, 1},
                            {runtime::kGenInitialFilterFc, 6000},
                            {runtime::kGenInitialFilterQ, 100},
                            {runtime::kGenModLfoToPitch, 50},
                            {runtime::kGenFreqModLfo, static_cast<uint16_t>(-2000)},
                            {runtime::kGenReverbSend, 500},
                            {runtime::kGenChorusSend, 500}});
    const auto play = [](MidiSynth& s) {
        std::vector<float> out(2 * 700);
        s.Send({0, 0xB0, 10, 20});
        NoteOn(s, 64);
        s.Render(out.data(), 300);
        s.Send({0, 0xE0, 0, 80});
        NoteOn(s, 67);
        s.Render(out.data() + 600, 400);
        return out;
    };
    auto first = Synth(font), second = Synth(font);
    const std::vector<float> a = play(*first), b = play(*second);
    first->Reset();
    first->Send({0, 0xB0, 7, 127});
    const std::vector<float> c = play(*first);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a[2 * 650], 0.0f);  // it did sound
}

}  // namespace
