// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The Standard MIDI File reader: what well-formed songs of every supported shape read as, and
// a table of broken or hostile files that must all be refused.
#include "runtime/sound/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/midi_builder.h"

namespace {

using namespace midi_test;
using runtime::MidiEvent;
using runtime::ReadMidiSong;

// status, data1, data2, time in microseconds
using Expected = std::tuple<int, int, int, int64_t>;

std::vector<Expected> EventsOf(const runtime::MidiSong& song) {
    std::vector<Expected> out;
    for (const MidiEvent& e : song.events) out.emplace_back(e.status, e.data1, e.data2, e.micros);
    return out;
}

const Bytes kNoteOn = {0x90, 60, 100};
const Bytes kNoteOff = {0x80, 60, 64};

Bytes SimpleSong() { return Song(Header(0, 1, 96), {Track({{0, kNoteOn}, {96, kNoteOff}})}); }

// RIFF chunks give their sizes little-endian.
Bytes RiffChunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(body.size() >> shift));
    }
    Append(out, body);
    return out;
}

Bytes RiffWrapped(const Bytes& song, bool withData) {
    Bytes form = {'R', 'M', 'I', 'D'};
    Append(form, RiffChunk("LIST", {'I', 'N', 'F', 'O', 0}));  // odd size: padded
    form.push_back(0);
    if (withData) Append(form, RiffChunk("data", song));
    return RiffChunk("RIFF", form);
}

struct ValidCase {
    const char* name;
    Bytes file;
    std::vector<Expected> events;
    int64_t lengthMicros;
};

TEST(MidiFile, ReadsEverySupportedShape) {
    const ValidCase cases[] = {
        {"format 0 at 120 beats a minute",
         SimpleSong(),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 500000}},
         500000},
        {"running status, note-on of velocity 0",
         Song(Header(0, 1, 96), {Track({{0, kNoteOn}, {48, {62, 90}}, {48, {60, 0}}})}),
         {{0x90, 60, 100, 0}, {0x90, 62, 90, 250000}, {0x90, 60, 0, 500000}},
         500000},
        {"tempo changes shape the times",
         Song(Header(0, 1, 96),
              {Track({{0, Tempo(1000000)}, {0, kNoteOn}, {96, Tempo(250000)}, {96, kNoteOff}})}),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 1250000}},
         1250000},
        {"sysex, escapes and meta texts skipped by their lengths",
         Song(Header(0, 1, 96), {Track({{0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}},
                                        {0, {0xF7, 0x02, 0x01, 0x02}},
                                        {0, {0xFF, 0x01, 0x03, 'a', 'b', 'c'}},
                                        {0, {0xC0, 19}},
                                        {0, {0xE0, 0x00, 0x40}}})}),
         {{0xC0, 19, 0, 0}, {0xE0, 0, 64, 0}},
         0},
        {"format 1: a conductor track's tempo applies to every track, same ticks in track order",
         Song(Header(1, 2, 96), {Track({{0, Tempo(1000000)}, {0, {0xB0, 7, 90}}}),
                                 Track({{0, kNoteOn}, {192, kNoteOff}})}),
         {{0xB0, 7, 90, 0}, {0x90, 60, 100, 0}, {0x80, 60, 64, 2000000}},
         2000000},
        {"wrapped in a RIFF RMID form",
         RiffWrapped(SimpleSong(), true),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 500000}},
         500000},
        {"SMPTE timing: 25 frames of 40 ticks a second",
         Song(Header(0, 1, 0xE728), {Track({{0, kNoteOn}, {1500, kNoteOff}})}),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 1500000}},
         1500000},
        {"alien chunks skipped",
         Song(Header(1, 2, 96),
              {Track({{0, kNoteOn}}), Chunk("XFIH", {1, 2, 3}), Track({{96, kNoteOff}})}),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 500000}},
         500000},
        {"a last track that claims more than the file holds ends with the file",
         Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64}, 999)}),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 500000}},
         500000},
        {"fewer tracks than the header counts",
         Song(Header(1, 3, 96), {Track({{0, kNoteOn}, {96, kNoteOff}})}),
         {{0x90, 60, 100, 0}, {0x80, 60, 64, 500000}},
         500000},
        {"the longest track sets the length",
         Song(Header(1, 2, 96), {Track({{0, kNoteOn}}), Track({{384, {0xFF, 0x7F, 0x00}}})}),
         {{0x90, 60, 100, 0}},
         2000000},
    };
    for (const ValidCase& c : cases) {
        const std::optional<runtime::MidiSong> song = ReadMidiSong(c.file.data(), c.file.size());
        ASSERT_TRUE(song) << c.name;
        EXPECT_EQ(EventsOf(*song), c.events) << c.name;
        EXPECT_EQ(song->lengthMicros, c.lengthMicros) << c.name;
    }
}

Bytes ManyEvents(size_t count) {
    Bytes body = {0x00, 0x90, 60, 100};
    for (size_t i = 1; i < count; ++i) Append(body, {0x00, 60, 100});  // running status
    Append(body, {0x00, 0xFF, 0x2F, 0x00});
    return Song(Header(0, 1, 96), {Chunk("MTrk", body)});
}

Bytes ManyTexts(size_t count) {
    Bytes body;
    for (size_t i = 0; i < count; ++i) Append(body, {0x00, 0xFF, 0x01, 0x00});
    return Song(Header(0, 1, 96), {Chunk("MTrk", body)});
}

// At one tick a quarter and the slowest tempo, `count` rests of the longest delta: times
// beyond what 64-bit microseconds hold, though every tick stays within the reader's bound.
Bytes BeyondAnyClock(size_t count) {
    Bytes body = {0x00};
    Append(body, Tempo(0xFFFFFF));
    for (size_t i = 0; i < count; ++i) {
        Append(body, VarLen(0x0FFFFFFF));
        Append(body, {0xFF, 0x01, 0x00});
    }
    return Song(Header(0, 1, 1), {Chunk("MTrk", body)});
}

Bytes WithHeaderLength(uint32_t length) {
    Bytes file = SimpleSong();
    file[4] = static_cast<uint8_t>(length >> 24);
    file[5] = static_cast<uint8_t>(length >> 16);
    file[6] = static_cast<uint8_t>(length >> 8);
    file[7] = static_cast<uint8_t>(length);
    return file;
}

Bytes OversizedFile() {
    Bytes file = SimpleSong();
    file.resize(runtime::kMaxMidiFileBytes + 1);
    return file;
}

struct RefusedCase {
    const char* name;
    Bytes file;
};

TEST(MidiFile, RefusesBrokenAndHostileFiles) {
    const RefusedCase cases[] = {
        {"empty", {}},
        {"a bare MThd", {'M', 'T', 'h', 'd'}},
        {"no header at all", Track({{0, kNoteOn}})},
        {"format 2", Song(Header(2, 1, 96), {Track({{0, kNoteOn}})})},
        {"format 0 with two tracks", Song(Header(0, 2, 96), {Track({}), Track({})})},
        {"0 tracks", Song(Header(1, 0, 96), {Track({{0, kNoteOn}})})},
        {"65,535 tracks", Song(Header(1, 65535, 96), {Track({{0, kNoteOn}})})},
        {"one track more than the limit",
         Song(Header(1, runtime::kMaxMidiTracks + 1, 96), {Track({{0, kNoteOn}})})},
        {"no track chunk", Song(Header(1, 1, 96), {Chunk("XFIH", {1, 2})})},
        {"division 0", Song(Header(0, 1, 0), {Track({{0, kNoteOn}})})},
        {"negative SMPTE division of 0 ticks", Song(Header(0, 1, 0xE700), {Track({})})},
        {"SMPTE at -1 frames a second", Song(Header(0, 1, 0xFF28), {Track({})})},
        {"header length 2^32-1", WithHeaderLength(0xFFFFFFFF)},
        {"header length 5", WithHeaderLength(5)},
        {"truncated event", Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 60})})},
        {"endless variable-length number",
         Song(Header(0, 1, 96), {Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
        {"sysex claiming 2 GB",
         Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xF0, 0x88, 0x80, 0x80, 0x80, 0x00})})},
        {"sysex claiming 256 MB",
         Song(Header(0, 1, 96), {Track({{0, {0xF0, 0xFF, 0xFF, 0xFF, 0x7F}}})})},
        {"meta text longer than its track",
         Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xFF, 0x01, 0x40, 'a'})})},
        {"data bytes before any status", Song(Header(0, 1, 96), {Track({{0, {60, 100}}})})},
        {"a real-time byte in a track", Song(Header(0, 1, 96), {Track({{0, {0xF8}}})})},
        {"more events than the limit", ManyEvents(runtime::kMaxMidiEvents)},
        {"more meta events than the limit", ManyTexts(runtime::kMaxMidiEvents + 1)},
        {"longer than an hour",
         Song(Header(0, 1, 96), {Track({{0, kNoteOn}, {0x0FFFFFFF, kNoteOff}})})},
        {"times beyond any 64-bit clock", BeyondAnyClock(3000)},
        {"a file beyond the size limit", OversizedFile()},
        {"RMID form without data", RiffWrapped(SimpleSong(), false)},
    };
    for (const RefusedCase& c : cases) {
        EXPECT_FALSE(ReadMidiSong(c.file.data(), c.file.size())) << c.name;
    }
}

// The limit counts every event, End of Track included.
TEST(MidiFile, TakesTheMostEventsTheLimitAllows) {
    const Bytes file = ManyEvents(runtime::kMaxMidiEvents - 1);
    const std::optional<runtime::MidiSong> song = ReadMidiSong(file.data(), file.size());
    ASSERT_TRUE(song);
    EXPECT_EQ(song->events.size(), runtime::kMaxMidiEvents - 1);
}

}  // namespace
