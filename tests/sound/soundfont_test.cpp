// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The SoundFont reader on small fonts made here: damaged files refused with their reason
// (never read out of bounds, whatever prefix of a good file it is given), and the zones a
// note selects: key and velocity ranges, global zones, preset amounts added, drum fallback.
#include "runtime/sound/soundfont.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/soundfont_builder.h"

namespace {

using runtime::SoundFont;
using sf_test::Gen;
using sf_test::Range;

// One instrument of two key halves (samples 0 and 1) under a global attenuation, in preset
// 0:0 (with a preset-level coarse tune) and a drum kit 128:0.
sf_test::Font TwoHalves() {
    sf_test::Font font;
    font.samples.assign(200, 1000);
    font.headers = {{0, 100, 10, 90, 8000, 60}, {100, 200, 110, 190, 8000, 72}};
    font.instruments = {{
        {{{runtime::kGenInitialAttenuation, 50}}},  // global: no sample link
        {{{runtime::kGenKeyRange, Range(0, 59)}, {runtime::kGenSampleId, 0}}},
        {{{runtime::kGenKeyRange, Range(60, 127)},
          {runtime::kGenInitialAttenuation, 20},
          {runtime::kGenSampleId, 1}}},
    }};
    font.presets = {
        {0, 0, {{{{runtime::kGenCoarseTune, 3}, {runtime::kGenInstrument, 0}}}}},
        {0, 128, {{{{runtime::kGenVelRange, Range(100, 127)}, {runtime::kGenInstrument, 0}}}}},
    };
    return font;
}

std::optional<SoundFont> ReadBytes(const std::vector<uint8_t>& bytes, std::string* why) {
    return SoundFont::Read(bytes.data(), bytes.size(), why);
}

void SetU32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(SoundFontReader, ReadsTheFontItWasGiven) {
    std::string why;
    const auto font = ReadBytes(sf_test::Build(TwoHalves()), &why);
    ASSERT_TRUE(font) << why;
    EXPECT_EQ(font->Sample(1).rootKey, 72);
    EXPECT_EQ(font->Sample(1).loopEnd, 190u);
    EXPECT_GE(font->Samples().size(), 200u);
}

struct Damage {
    const char* what;
    std::function<void(sf_test::Font*)> font;          // a change to the font, or
    std::function<void(std::vector<uint8_t>*)> bytes;  // to its file
    const char* reason;                                // a part of the reason given
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.what; }

class SoundFontRefusal : public testing::TestWithParam<Damage> {};

TEST_P(SoundFontRefusal, IsRefusedWithItsReason) {
    sf_test::Font font = TwoHalves();
    if (GetParam().font) GetParam().font(&font);
    std::vector<uint8_t> bytes = sf_test::Build(font);
    if (GetParam().bytes) GetParam().bytes(&bytes);
    std::string why;
    EXPECT_FALSE(ReadBytes(bytes, &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SoundFontRefusal,
    testing::Values(
        Damage{"not RIFF", nullptr, [](auto* b) { (*b)[3] = 'X'; }, "not a RIFF sfbk"},
        Damage{"another RIFF form", nullptr, [](auto* b) { (*b)[8] = 'W'; }, "not a RIFF sfbk"},
        Damage{"cut short", nullptr, [](auto* b) { b->erase(b->end() - 30, b->end()); },
               "runs past the end"},
        Damage{"a chunk longer than its list", nullptr,
               [](auto* b) { SetU32(b, sf_test::FindChunk(*b, "smpl") + 4, 0x7FFFFFF0); },
               "runs past its container"},
        Damage{"no sample table", nullptr,
               [](auto* b) { (*b)[sf_test::FindChunk(*b, "shdr") + 3] = 'x'; }, "missing"},
        Damage{"no sample data", nullptr,
               [](auto* b) { (*b)[sf_test::FindChunk(*b, "smpl") + 3] = 'x'; }, "no sample data"},
        Damage{"a table of part records", [](auto* f) { f->junk["pgen"] = 2; }, nullptr,
               "whole number of records"},
        Damage{"a preset's zones past the bag table", nullptr,
               [](auto* b) {
                   // The terminal preset header's bag index.
                   const size_t phdr = sf_test::FindChunk(*b, "phdr") + 8;
                   (*b)[phdr + 2 * 38 + 24] = 99;
               },
               "zone index"},
        Damage{"a zone's generators past the table", nullptr,
               [](auto* b) { (*b)[sf_test::FindChunk(*b, "ibag") + 8 + 3 * 4] = 99; },
               "generator index"},
        Damage{"a zone's modulators past the table", nullptr,
               [](auto* b) { (*b)[sf_test::FindChunk(*b, "pbag") + 8 + 2 * 4 + 2] = 99; },
               "modulator index"},
        Damage{"a missing instrument",
               [](auto* f) { f->presets[0].zones[0].gens.back().amount = 7; }, nullptr,
               "missing instrument"},
        Damage{"a missing sample", [](auto* f) { f->instruments[0][1].gens.back().amount = 2; },
               nullptr, "missing sample"},
        Damage{"a sample past the data", [](auto* f) { f->headers[1].end = 100000; }, nullptr,
               "outside the sample data"},
        Damage{"a loop past its sample", [](auto* f) { f->headers[0].loopEnd = 150; }, nullptr,
               "loop"},
        Damage{"a sample without a rate", [](auto* f) { f->headers[0].rate = 0; }, nullptr,
               "rate"}));

// Every prefix of a good file, its RIFF length made to fit so that the reader goes on to the
// chunks inside, is refused and never read past its end (the sanitizer build checks that).
TEST(SoundFontReader, EveryCutFileIsRefused) {
    const std::vector<uint8_t> bytes = sf_test::Build(TwoHalves());
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        if (length >= 12) SetU32(&prefix, 4, static_cast<uint32_t>(length - 8));
        std::string why;
        EXPECT_FALSE(ReadBytes(prefix, &why)) << "read when cut at " << length;
        EXPECT_FALSE(why.empty());
    }
}

struct Selection {
    int32_t bank, program, key, velocity;
    int32_t sample;       // the one zone expected, -1 for none
    int32_t attenuation;  // its amount
    int32_t coarseTune;
};

void PrintTo(const Selection& s, std::ostream* out) {
    *out << s.bank << ":" << s.program << " key " << s.key << " velocity " << s.velocity;
}

class ZoneSelection : public testing::TestWithParam<Selection> {};

TEST_P(ZoneSelection, FindsTheZoneOfTheNote) {
    std::string why;
    const auto font = ReadBytes(sf_test::Build(TwoHalves()), &why);
    ASSERT_TRUE(font) << why;
    const Selection& s = GetParam();
    const auto zones = font->FindZones(s.bank, s.program, s.key, s.velocity);
    if (s.sample < 0) {
        EXPECT_TRUE(zones.empty());
        return;
    }
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].sample, s.sample);
    EXPECT_EQ(zones[0].gen[runtime::kGenInitialAttenuation], s.attenuation);
    EXPECT_EQ(zones[0].gen[runtime::kGenCoarseTune], s.coarseTune);
    EXPECT_EQ(zones[0].gen[runtime::kGenInitialFilterFc], 13500);  // the format's default
}

INSTANTIATE_TEST_SUITE_P(
    Notes, ZoneSelection,
    testing::Values(
        // Low half: the global zone's attenuation; the preset's coarse tune added.
        Selection{0, 0, 59, 100, 0, 50, 3},
        // High half: its own attenuation over the global one.
        Selection{0, 0, 60, 100, 1, 20, 3},
        // A missing melodic program falls back to bank 0; a missing bank does too.
        Selection{0, 5, 40, 100, -1, 0, 0}, Selection{3, 0, 40, 100, 0, 50, 3},
        // Drums: the kit's velocity range; a missing kit falls back to kit 0.
        Selection{128, 0, 40, 100, 0, 50, 0}, Selection{128, 0, 40, 99, -1, 0, 0},
        Selection{128, 9, 70, 127, 1, 20, 0}));

TEST(SoundFontReader, ModulatorsReplaceTheDefaults) {
    sf_test::Font font = TwoHalves();
    // Velocity to cutoff off, effects depth (CC91) to reverb at full, in the high zone.
    font.instruments[0][2].mods = {{0x0102, runtime::kGenInitialFilterFc, 0},
                                   {0x80 | 91, runtime::kGenReverbSend, 1000}};
    std::string why;
    const auto read = ReadBytes(sf_test::Build(font), &why);
    ASSERT_TRUE(read) << why;
    const auto low = read->FindZones(0, 0, 40, 100), high = read->FindZones(0, 0, 80, 100);
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(low[0].velocityToFilter, -2400);
    EXPECT_EQ(low[0].reverbDepthToSend, 200);
    EXPECT_EQ(high[0].velocityToFilter, 0);
    EXPECT_EQ(high[0].reverbDepthToSend, 1000);
}

}  // namespace
