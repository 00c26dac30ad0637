// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Plays a MidiSong into a synthesiser: every event at its sample frame, silent seeking that
// keeps programs and controllers, and a capped release tail at the end.
#pragma once
#include <cstdint>
#include <memory>

#include "runtime/sound/midi_file.h"

namespace runtime {

// What the sequencer drives: the synthesiser host, or a recording stand-in in tests.
class MidiSynth {
  public:
    virtual ~MidiSynth() = default;
    // One channel message, taking effect at the next rendered frame.
    virtual void Send(const MidiEvent& event) = 0;
    // Every sound off at once; programs and controllers back to their defaults.
    virtual void Reset() = 0;
    // `frames` stereo frames, interleaved left and right, full scale at +-1.
    virtual void Render(float* stereo, int32_t frames) = 0;
};

// The release after a song's end is cut off after this long; it ends sooner once silent.
constexpr int32_t kSongTailMillis = 300;

class Sequencer {
  public:
    Sequencer(MidiSynth& synth, int32_t rate);

    // Starts `song` at fromMillis, with every program and controller change before it sent
    // silently (no notes), to end at toMillis (-1 or past the song: the song's end).
    void Start(std::shared_ptr<const MidiSong> song, int64_t fromMillis, int64_t toMillis);

    // Silences the synthesiser and forgets the song.
    void Stop();

    // Renders up to `frames` stereo frames; fewer only when the song ends within them.
    int32_t Render(float* stereo, int32_t frames);

    // The song's end and its tail have been rendered (or no song was started).
    bool Finished() const { return song_ == nullptr; }

    // Frames from the start of the song to the next one to be rendered.
    int64_t Position() const { return position_; }

  private:
    int64_t FrameOf(int64_t micros) const;
    int64_t QuietFramesToEnd() const;
    void DispatchDue(int32_t* budget);
    int32_t RenderPlaying(float* stereo, int32_t frames);
    int32_t RenderTail(float* stereo, int32_t frames);
    void BeginTail();

    MidiSynth& synth_;
    int32_t rate_;
    std::shared_ptr<const MidiSong> song_;
    size_t next_ = 0;       // the next event to send
    size_t end_ = 0;        // one past the last event to send
    int64_t position_ = 0;  // frames from the start of the song
    int64_t endFrame_ = 0;  // where the tail begins at the latest
    bool inTail_ = false;
    int64_t tailLeft_ = 0;
    int64_t quietFrames_ = 0;  // consecutive silent frames in the tail
};

}  // namespace runtime
