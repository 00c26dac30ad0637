// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Channel messages to voices: programs, controllers, pitch bend with its range (RPN 0), the
// sustain pedal, exclusive classes and voice stealing; rendering in blocks.
#include "runtime/sound/own_synth.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/sound/effects.h"
#include "runtime/sound/voice.h"

namespace runtime {
namespace {

constexpr int32_t kDrumChannel = 9;
constexpr int32_t kDrumBank = 128;
constexpr int32_t kNoParameter = 0x3FFF;

struct Channel {
    int32_t program = 0;
    int32_t bank = 0;
    int32_t volume = 100;
    int32_t expression = 127;
    int32_t pan = 64;
    int32_t reverbDepth = 0;
    int32_t chorusDepth = 0;
    bool sustain = false;
    int32_t bend = 8192;
    int32_t bendRangeCents = 200;
    int32_t parameter = kNoParameter;  // the registered parameter data entry changes
};

class SoundFontSynth : public MidiSynth {
  public:
    SoundFontSynth(std::shared_ptr<const SoundFont> font, int32_t rate, double gain)
        : font_(std::move(font)), rate_(rate), gain_(gain), reverb_(rate), chorus_(rate) {}

    void Send(const MidiEvent& e) override {
        const int32_t channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
            case 0x80:
                NoteOff(channel, e.data1);
                break;
            case 0x90:
                if (e.data2 == 0) {
                    NoteOff(channel, e.data1);
                } else {
                    NoteOn(channel, e.data1, e.data2);
                }
                break;
            case 0xB0:
                Control(channel, e.data1, e.data2);
                break;
            case 0xC0:
                channels_[channel].program = e.data1;
                break;
            case 0xE0:
                channels_[channel].bend = e.data1 | e.data2 << 7;
                break;
            default:
                break;  // key and channel pressure move nothing in this font's sounds
        }
    }

    void Reset() override {
        for (Voice& voice : voices_) voice.Stop();
        channels_ = {};
        reverb_.Clear();
        chorus_.Clear();
    }

    void Render(float* stereo, int32_t frames) override {
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        for (int32_t done = 0; done < frames; done += Voice::kBlockFrames) {
            const int32_t block = std::min(Voice::kBlockFrames, frames - done);
            std::array<ChannelControls, 16> controls;
            for (size_t c = 0; c < controls.size(); ++c) controls[c] = ControlsOf(channels_[c]);
            std::array<float, Voice::kBlockFrames> reverb{}, chorus{};
            const VoiceOutput out{stereo + 2 * done, reverb.data(), chorus.data()};
            for (Voice& voice : voices_) voice.Render(out, block, controls[voice.channel()]);
            reverb_.Process(reverb.data(), out.stereo, block);
            chorus_.Process(chorus.data(), out.stereo, block);
        }
    }

  private:
    ChannelControls ControlsOf(const Channel& c) const {
        const double volume = c.volume / 127.0, expression = c.expression / 127.0;
        return {(c.bend - 8192) / 8192.0 * c.bendRangeCents,
                gain_ * volume * volume * expression * expression, (c.pan - 64) / 128.0,
                c.reverbDepth / 127.0, c.chorusDepth / 127.0};
    }

    void NoteOn(int32_t channel, int32_t key, int32_t velocity) {
        if (font_ == nullptr) return;
        const Channel& c = channels_[channel];
        const int32_t bank = channel == kDrumChannel ? kDrumBank : c.bank;
        // A key struck again ends its earlier note, as a piano's damper would.
        for (Voice& voice : voices_) {
            if (voice.active() && voice.channel() == channel && voice.key() == key) {
                voice.Release();
            }
        }
        const uint64_t before = started_;
        for (const SfVoiceZone& zone : font_->FindZones(bank, c.program, key, velocity)) {
            StopExclusive(channel, zone.gen[kGenExclusiveClass], before);
            Free().Start(*font_, zone, channel, key, velocity, rate_, ++started_);
        }
    }

    // A hi-hat closing cuts the open one: voices of the same class on the channel stop.
    void StopExclusive(int32_t channel, int32_t exclusiveClass, uint64_t startedBefore) {
        if (exclusiveClass == 0) return;
        for (Voice& voice : voices_) {
            if (voice.active() && voice.channel() == channel &&
                voice.exclusiveClass() == exclusiveClass && voice.order() <= startedBefore) {
                voice.Stop();
            }
        }
    }

    Voice& Free() {
        Voice* best = &voices_[0];
        for (Voice& voice : voices_) {
            if (!voice.active()) return voice;
            const bool quieter =
                voice.released() && (!best->released() || voice.level() < best->level());
            const bool older =
                !voice.released() && !best->released() && voice.order() < best->order();
            if (quieter || older) best = &voice;
        }
        best->Stop();
        return *best;
    }

    void NoteOff(int32_t channel, int32_t key) {
        for (Voice& voice : voices_) {
            if (!voice.active() || voice.released() || voice.channel() != channel ||
                voice.key() != key) {
                continue;
            }
            if (channels_[channel].sustain) {
                voice.sustained = true;
            } else {
                voice.Release();
            }
        }
    }

    void ReleaseSustained(int32_t channel) {
        for (Voice& voice : voices_) {
            if (voice.active() && voice.sustained && voice.channel() == channel) voice.Release();
        }
    }

    void Control(int32_t channel, int32_t number, int32_t value) {
        Channel& c = channels_[channel];
        switch (number) {
            case 0:
                c.bank = value;
                break;
            case 6:
                if (c.parameter == 0) c.bendRangeCents = value * 100 + c.bendRangeCents % 100;
                break;
            case 38:
                if (c.parameter == 0) c.bendRangeCents = c.bendRangeCents / 100 * 100 + value;
                break;
            case 7:
                c.volume = value;
                break;
            case 10:
                c.pan = value;
                break;
            case 11:
                c.expression = value;
                break;
            case 91:
                c.reverbDepth = value;
                break;
            case 93:
                c.chorusDepth = value;
                break;
            case 64:
                c.sustain = value >= 64;
                if (!c.sustain) ReleaseSustained(channel);
                break;
            case 98:
            case 99:
                c.parameter = kNoParameter;  // non-registered parameters are not ours
                break;
            case 100:
                c.parameter = (c.parameter & 0x3F80) | value;
                break;
            case 101:
                c.parameter = (c.parameter & 0x7F) | value << 7;
                break;
            case 120:
                for (Voice& voice : voices_) {
                    if (voice.channel() == channel) voice.Stop();
                }
                break;
            case 121:
                ResetControllers(channel);
                break;
            case 123:
                for (Voice& voice : voices_) {
                    if (voice.active() && voice.channel() == channel) NoteOff(channel, voice.key());
                }
                break;
            default:
                break;
        }
    }

    // What "reset all controllers" returns; volume, pan, bank and program stay.
    void ResetControllers(int32_t channel) {
        Channel& c = channels_[channel];
        c.expression = 127;
        c.bend = 8192;
        c.parameter = kNoParameter;
        c.sustain = false;
        ReleaseSustained(channel);
    }

    std::shared_ptr<const SoundFont> font_;
    int32_t rate_;
    double gain_;
    std::array<Channel, 16> channels_{};
    std::array<Voice, kMaxOwnVoices> voices_{};
    Reverb reverb_;
    Chorus chorus_;
    uint64_t started_ = 0;  // voices started so far; a voice's order is its number
};

}  // namespace

std::unique_ptr<MidiSynth> MakeSoundFontSynth(std::shared_ptr<const SoundFont> font, int32_t rate,
                                              double gain) {
    return std::make_unique<SoundFontSynth>(std::move(font), rate, gain);
}

}  // namespace runtime
