// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The sequencer: events to the synthesiser between rendered slices, at their frames.
#include "runtime/sound/sequencer.h"

#include <algorithm>
#include <cmath>

namespace runtime {
namespace {

// A burst of events at one moment (hostile files hold hundreds of thousands) is spread over
// several renders rather than stalling one.
constexpr int32_t kEventsPerRender = 4096;
// A song ends early once it stays below kQuietLevel this long after its last event or in
// its tail.
constexpr int64_t kQuietMillisToEnd = 50;
constexpr float kQuietLevel = 0.0005f;  // about -66 dBFS
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kSustainPedal = 64;
constexpr uint8_t kAllNotesOff = 123;
constexpr int32_t kChannels = 16;

bool IsNote(const MidiEvent& event) {
    const uint8_t kind = event.status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

bool Silent(const float* stereo, int32_t frames) {
    for (int32_t i = 0; i < 2 * frames; ++i) {
        if (std::fabs(stereo[i]) >= kQuietLevel) return false;
    }
    return true;
}

}  // namespace

Sequencer::Sequencer(MidiSynth& synth, int32_t rate) : synth_(synth), rate_(rate) {}

int64_t Sequencer::FrameOf(int64_t micros) const { return micros * rate_ / 1000000; }

int64_t Sequencer::QuietFramesToEnd() const { return int64_t{rate_} * kQuietMillisToEnd / 1000; }

void Sequencer::Start(std::shared_ptr<const MidiSong> song, int64_t fromMillis, int64_t toMillis) {
    synth_.Reset();
    song_ = std::move(song);
    if (!song_) return;
    const int64_t from = std::clamp<int64_t>(fromMillis * 1000, 0, song_->lengthMicros);
    const int64_t to = toMillis < 0
                           ? song_->lengthMicros
                           : std::clamp<int64_t>(toMillis * 1000, from, song_->lengthMicros);
    const auto& events = song_->events;
    const auto after = [](int64_t micros, const MidiEvent& e) { return micros < e.micros; };
    end_ = static_cast<size_t>(std::upper_bound(events.begin(), events.end(), to, after) -
                               events.begin());
    next_ = 0;
    for (; next_ < end_ && events[next_].micros < from; ++next_) {
        if (!IsNote(events[next_])) synth_.Send(events[next_]);
    }
    position_ = FrameOf(from);
    endFrame_ = FrameOf(to);
    inTail_ = false;
    quietFrames_ = 0;
}

void Sequencer::Stop() {
    synth_.Reset();
    song_.reset();
}

void Sequencer::DispatchDue(int32_t* budget) {
    const auto& events = song_->events;
    while (next_<end_&& * budget> 0 && FrameOf(events[next_].micros) <= position_) {
        synth_.Send(events[next_++]);
        --*budget;
    }
}

// Notes still held at the end are released; their release is the tail.
void Sequencer::BeginTail() {
    inTail_ = true;
    quietFrames_ = 0;
    tailLeft_ = int64_t{rate_} * kSongTailMillis / 1000;
    for (uint8_t channel = 0; channel < kChannels; ++channel) {
        const auto status = static_cast<uint8_t>(kControlChange | channel);
        synth_.Send({0, status, kSustainPedal, 0});
        synth_.Send({0, status, kAllNotesOff, 0});
    }
}

// Slices end where the next event is due, so each event starts at its own frame. Once every
// event is sent, a song that has fallen silent ends without playing out its trailing rest.
int32_t Sequencer::RenderPlaying(float* stereo, int32_t frames) {
    int32_t budget = kEventsPerRender;
    int32_t done = 0;
    while (done < frames && position_ < endFrame_ && song_) {
        DispatchDue(&budget);
        int64_t until = std::min<int64_t>(position_ + (frames - done), endFrame_);
        if (next_ < end_ && budget > 0) {
            until = std::min(until, std::max(FrameOf(song_->events[next_].micros), position_ + 1));
        }
        const auto slice = static_cast<int32_t>(until - position_);
        float* const out = stereo + 2 * done;
        synth_.Render(out, slice);
        done += slice;
        position_ = until;
        if (next_ >= end_) {
            quietFrames_ = Silent(out, slice) ? quietFrames_ + slice : 0;
            if (quietFrames_ >= QuietFramesToEnd()) Stop();
        }
    }
    return done;
}

int32_t Sequencer::RenderTail(float* stereo, int32_t frames) {
    const auto slice = static_cast<int32_t>(std::min<int64_t>(frames, tailLeft_));
    synth_.Render(stereo, slice);
    quietFrames_ = Silent(stereo, slice) ? quietFrames_ + slice : 0;
    tailLeft_ -= slice;
    position_ += slice;
    if (tailLeft_ == 0 || quietFrames_ >= QuietFramesToEnd()) Stop();
    return slice;
}

int32_t Sequencer::Render(float* stereo, int32_t frames) {
    int32_t done = 0;
    while (done < frames && song_) {
        if (!inTail_) {
            done += RenderPlaying(stereo + 2 * done, frames - done);
            // At the end, what still sounds is the tail.
            if (song_ && position_ >= endFrame_) BeginTail();
        } else {
            done += RenderTail(stereo + 2 * done, frames - done);
        }
    }
    return done;
}

}  // namespace runtime
