// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The sequencer against a recording synthesiser: events at their frames, silent seeking that
// keeps programs and controllers, the "to" end, the capped tail, the early end in silence,
// and bursts spread over several renders.
#include "runtime/sound/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using runtime::MidiEvent;
using runtime::MidiSong;
using runtime::Sequencer;

constexpr int32_t kRate = 1000;  // one frame a millisecond
constexpr float kLevel = 0.25f;

// Records what it is sent and at which rendered frame; sounds while a note is held, or
// always when `ringing` (a release that never fades).
class RecordingSynth : public runtime::MidiSynth {
  public:
    struct Sent {
        int64_t frame;
        MidiEvent event;
    };
    void Send(const MidiEvent& e) override {
        sent.push_back({frames, e});
        const int kind = e.status & 0xF0;
        const std::pair<int, int> key{e.status & 0x0F, e.data1};
        if (kind == 0x90 && e.data2 > 0) held.insert(key);
        if (kind == 0x80 || (kind == 0x90 && e.data2 == 0)) held.erase(key);
        if (kind == 0xB0 && e.data1 == 123) held.clear();
    }
    void Reset() override {
        ++resets;
        held.clear();
    }
    void Render(float* stereo, int32_t count) override {
        std::fill(stereo, stereo + 2 * count, held.empty() && !ringing ? 0.0f : kLevel);
        frames += count;
    }

    std::vector<Sent> sent;
    std::set<std::pair<int, int>> held;
    int64_t frames = 0;
    int32_t resets = 0;
    bool ringing = false;
};

std::shared_ptr<const MidiSong> SongOf(std::vector<MidiEvent> events, int64_t lengthMicros) {
    auto song = std::make_shared<MidiSong>();
    song->events = std::move(events);
    song->lengthMicros = lengthMicros;
    return song;
}

// Program 5 at 0, volume at 100 ms, a note from 200 ms to 1000 ms, a second from 1500 ms to
// 1800 ms; the song ends at 2000 ms.
std::shared_ptr<const MidiSong> TwoNotes() {
    return SongOf({{0, 0xC0, 5, 0},
                   {100000, 0xB0, 7, 90},
                   {200000, 0x90, 60, 100},
                   {1000000, 0x80, 60, 0},
                   {1500000, 0x90, 64, 100},
                   {1800000, 0x80, 64, 0}},
                  2000000);
}

// Renders in blocks until the song is finished; the frames rendered.
int64_t RenderAll(Sequencer& sequencer, int32_t block = 100) {
    std::vector<float> buffer(2 * static_cast<size_t>(block));
    int64_t total = 0;
    for (int guard = 0; guard < 100000 && !sequencer.Finished(); ++guard) {
        total += sequencer.Render(buffer.data(), block);
    }
    return total;
}

// The frames (from the render's start) at which events of `status` were sent.
std::vector<int64_t> FramesOf(const RecordingSynth& synth, int status) {
    std::vector<int64_t> out;
    for (const auto& s : synth.sent) {
        if (s.event.status == status) out.push_back(s.frame);
    }
    return out;
}

TEST(Sequencer, SendsEachEventAtItsFrame) {
    RecordingSynth synth;
    Sequencer sequencer(synth, kRate);
    sequencer.Start(TwoNotes(), 0, -1);
    RenderAll(sequencer, 333);  // blocks that do not line up with the events
    EXPECT_EQ(FramesOf(synth, 0xC0), std::vector<int64_t>{0});
    EXPECT_EQ(FramesOf(synth, 0x90), (std::vector<int64_t>{200, 1500}));
    EXPECT_EQ(FramesOf(synth, 0x80), (std::vector<int64_t>{1000, 1800}));
}

TEST(Sequencer, SeekingKeepsProgramsAndControllersButNoNotes) {
    RecordingSynth synth;
    Sequencer sequencer(synth, kRate);
    sequencer.Start(TwoNotes(), 1200, -1);
    EXPECT_EQ(synth.resets, 1);
    ASSERT_EQ(synth.sent.size(), 2u);  // program and volume, before any sound; no note
    EXPECT_EQ(synth.sent[0].event.status, 0xC0);
    EXPECT_EQ(synth.sent[1].event.status, 0xB0);
    EXPECT_EQ(synth.frames, 0);
    EXPECT_EQ(sequencer.Position(), 1200);
    RenderAll(sequencer);
    EXPECT_EQ(FramesOf(synth, 0x90), std::vector<int64_t>{300});  // 1500 ms, 300 frames on
}

TEST(Sequencer, EndsAtTheToTimeWithTheRelease) {
    RecordingSynth synth;
    Sequencer sequencer(synth, kRate);
    sequencer.Start(TwoNotes(), 0, 500);
    const int64_t rendered = RenderAll(sequencer);
    EXPECT_TRUE(FramesOf(synth, 0x80).empty());  // the note-off at 1000 ms never comes
    // At 500 ms every channel's notes are released; the release is silent at once here.
    const std::vector<int64_t> releases = FramesOf(synth, 0xB0);
    ASSERT_FALSE(releases.empty());
    EXPECT_EQ(releases.back(), 500);
    EXPECT_GE(rendered, 500);
    EXPECT_LE(rendered, 500 + runtime::kSongTailMillis);
}

struct TailCase {
    const char* name;
    bool ringing;
    int64_t minFrames;
    int64_t maxFrames;
};

// A release that keeps sounding is cut at the tail's cap after the end; a song that falls
// silent after its last event ends within a few dozen milliseconds, its rest not played.
TEST(Sequencer, TailIsCappedAndSilenceEndsTheSongEarly) {
    const TailCase cases[] = {
        {"ringing release", true, 2000 + runtime::kSongTailMillis, 2000 + runtime::kSongTailMillis},
        {"silent after the last note", false, 1800, 1800 + 100},
    };
    for (const TailCase& c : cases) {
        RecordingSynth synth;
        synth.ringing = c.ringing;
        Sequencer sequencer(synth, kRate);
        sequencer.Start(TwoNotes(), 0, -1);
        const int64_t rendered = RenderAll(sequencer);
        EXPECT_GE(rendered, c.minFrames) << c.name;
        EXPECT_LE(rendered, c.maxFrames) << c.name;
        EXPECT_TRUE(sequencer.Finished()) << c.name;
    }
}

TEST(Sequencer, BurstOfEventsIsSpreadOverRenders) {
    std::vector<MidiEvent> burst(20000, MidiEvent{0, 0xB0, 1, 2});
    RecordingSynth synth;
    Sequencer sequencer(synth, 44100);
    sequencer.Start(SongOf(burst, 1000000), 0, -1);
    std::vector<float> buffer(2 * 512);
    sequencer.Render(buffer.data(), 512);
    EXPECT_GT(synth.sent.size(), 0u);
    EXPECT_LE(synth.sent.size(), 5000u);
    RenderAll(sequencer, 512);
    const auto burstSent = std::count_if(synth.sent.begin(), synth.sent.end(),
                                         [](const auto& s) { return s.event.data1 == 1; });
    EXPECT_EQ(static_cast<size_t>(burstSent), burst.size());
}

TEST(Sequencer, StopSilencesAndFinishes) {
    RecordingSynth synth;
    Sequencer sequencer(synth, kRate);
    EXPECT_TRUE(sequencer.Finished());
    sequencer.Start(TwoNotes(), 0, -1);
    EXPECT_FALSE(sequencer.Finished());
    sequencer.Stop();
    EXPECT_TRUE(sequencer.Finished());
    EXPECT_EQ(synth.resets, 2);
    std::vector<float> buffer(200);
    EXPECT_EQ(sequencer.Render(buffer.data(), 100), 0);
}

}  // namespace
