// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// One sounding SoundFont zone: its sample played at the note's pitch through the lowpass
// filter, shaped by the volume and modulation envelopes, panned into stereo.
#pragma once
#include <cstdint>

#include "runtime/sound/soundfont.h"

namespace runtime {

// An envelope of the format's six stages. The volume envelope attacks linearly and decays and
// releases by a fixed number of decibels a second (100 dB over the stage's time); the
// modulation envelope moves linearly in every stage.
class Envelope {
  public:
    enum Stage : uint8_t { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kDone };
    struct Times {  // in frames
        double delay = 0, attack = 0, hold = 0, decay = 0, release = 0;
        double sustain = 0;  // the level held, 0..1
    };
    void Start(const Times& times, bool decibelSlopes);
    // The level now (0..1), then one frame on.
    double Next();
    void Release();
    Stage stage() const { return stage_; }
    double level() const { return level_; }

  private:
    void Enter(Stage stage);

    Times times_;
    bool decibels_ = false;
    Stage stage_ = kDone;
    double level_ = 0;
    double step_ = 0;  // added (linear) or multiplied (decibels) each frame
    double framesLeft_ = 0;
};

// A low-frequency triangle from -1 to 1, after its delay; it moves once a block.
class Lfo {
  public:
    void Start(double delayFrames, double cyclesPerFrame);
    // The value now, then `frames` on.
    double Next(int32_t frames);

  private:
    double delay_ = 0, phase_ = 0, step_ = 0;  // phase in cycles
};

// What the channel applies to each of its voices, updated between blocks.
struct ChannelControls {
    double bendCents = 0;    // pitch bend times its range
    double gain = 1;         // volume and expression, as the format's default curves give
    double pan = 0;          // -0.5 (left) .. 0.5 (right), added to the zone's own
    double reverbDepth = 0;  // the effects depth controllers (CC91, CC93), 0..1
    double chorusDepth = 0;
};

// Where a block's voices go: the stereo mix and the mono effect sends, kBlockFrames each.
struct VoiceOutput {
    float* stereo;
    float* reverb;
    float* chorus;
};

class Voice {
  public:
    // Starts the zone's sample for `key` at `velocity` on `channel`; `order` tells voices'
    // ages apart.
    void Start(const SoundFont& font, const SfVoiceZone& zone, int32_t channel, int32_t key,
               int32_t velocity, int32_t rate, uint64_t order);
    // Note off: the release stages begin (the sample plays on to its end in loop mode 3).
    void Release();
    // Silent at once (all sounds off, a stolen voice, the same exclusive class).
    void Stop() { active_ = false; }
    // Adds `frames` (at most kBlockFrames) of the voice to the mix and its effect sends.
    void Render(const VoiceOutput& out, int32_t frames, const ChannelControls& controls);

    static constexpr int32_t kBlockFrames = 64;

    bool active() const { return active_; }
    bool released() const { return released_; }
    double level() const { return volume_.level(); }
    int32_t channel() const { return channel_; }
    int32_t key() const { return key_; }
    int32_t exclusiveClass() const { return exclusiveClass_; }
    uint64_t order() const { return order_; }
    bool sustained = false;  // released by the key while the pedal holds it

  private:
    void StartSample(const SoundFont& font, const SfVoiceZone& zone, int32_t pitchKey);
    void StartLevels(const SfVoiceZone& zone, int32_t velocity);
    void StartModulation(const SfVoiceZone& zone, int32_t pitchKey);
    bool Looping() const;  // the loop is being played
    double SampleAt(int64_t index) const;
    double Interpolate() const;
    void Advance(double step);
    void UpdateFilter(double cents);
    double Filter(double in);

    const int16_t* data_ = nullptr;
    int64_t start_ = 0, end_ = 0, loopStart_ = 0, loopEnd_ = 0;
    int32_t loopMode_ = 0;
    double position_ = 0;
    double baseStep_ = 0;   // frames of the sample per output frame, before the bend
    double amplitude_ = 0;  // attenuation and velocity
    double zonePan_ = 0;
    double reverbSend_ = 0, reverbPerDepth_ = 0;  // 0..1 of the voice
    double chorusSend_ = 0, chorusPerDepth_ = 0;
    double filterCents_ = 0, modEnvToFilter_ = 0, filterQ_ = 0;
    double modEnvToPitch_ = 0, modLfoToPitch_ = 0, vibLfoToPitch_ = 0;
    double modLfoToFilter_ = 0, modLfoToVolume_ = 0;
    Lfo modLfo_, vibLfo_;
    bool filtered_ = false;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    Envelope volume_, modulation_;
    int32_t rate_ = 44100;
    int32_t channel_ = 0, key_ = 0, exclusiveClass_ = 0;
    uint64_t order_ = 0;
    bool active_ = false;
    bool released_ = false;
};

}  // namespace runtime
