// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Windows' own General MIDI synthesiser behind the MidiSynth interface, through winmm's MIDI
// output. It sounds on its own device, so Render hands the mixer silence; a message goes out
// when the sequencer reaches its frame, which runs the engine's ring ahead of the speakers.
#include <windows.h>
// after windows.h, which it builds on
#include <mmsystem.h>

#include <cstring>

#include "runtime/sound/synth.h"
#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

class WinMidiSynth : public MidiSynth {
  public:
    explicit WinMidiSynth(HMIDIOUT out) : out_(out) {}
    ~WinMidiSynth() override {
        midiOutReset(out_);
        midiOutClose(out_);
    }
    WinMidiSynth(const WinMidiSynth&) = delete;
    WinMidiSynth& operator=(const WinMidiSynth&) = delete;

    void Send(const MidiEvent& e) override {
        const DWORD message = DWORD{e.status} | DWORD{e.data1} << 8 | DWORD{e.data2} << 16;
        midiOutShortMsg(out_, message);
    }

    // Every note off and the controllers back to their defaults on all 16 channels.
    void Reset() override {
        midiOutReset(out_);
        for (DWORD channel = 0; channel < 16; ++channel) {
            midiOutShortMsg(out_, 0xB0 | channel | 121 << 8);  // reset all controllers
            midiOutShortMsg(out_, 0xC0 | channel);             // program 0
        }
    }

    void Render(float* stereo, int32_t frames) override {
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    }

  private:
    HMIDIOUT out_;
};

}  // namespace

std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t) {
    if (SynthesiserRefused()) return nullptr;
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        return nullptr;
    }
    return std::make_unique<WinMidiSynth>(out);
}

}  // namespace runtime
