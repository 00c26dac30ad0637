// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A voice renders in blocks: pitch, pan and filter are set once a block, the sample is read by
// 4-point interpolation and the envelopes advance every frame.
#include "runtime/sound/voice.h"

#include <algorithm>

#include "runtime/sound/exact_math.h"

namespace runtime {
namespace {

constexpr double kSilent = 1e-5;        // -100 dB: a voice below it in its release has ended
constexpr double kLowestKeyHz = 8.176;  // absolute cents count from here

double Clamped(double value, double low, double high) { return std::clamp(value, low, high); }

// Frames of a stage's time in timecents, within the format's range.
double FramesOf(double timecents, int32_t rate) {
    return rate * SecondsOfTimecents(Clamped(timecents, -12000, 8000));
}

// Cycles per frame of a frequency in absolute cents.
double CyclesOf(double cents, int32_t rate) {
    return kLowestKeyHz * ExactExp2(Clamped(cents, -16000, 4500) / 1200.0) / rate;
}

}  // namespace

void Lfo::Start(double delayFrames, double cyclesPerFrame) {
    delay_ = delayFrames;
    phase_ = 0;
    step_ = cyclesPerFrame;
}

double Lfo::Next(int32_t frames) {
    // Up from 0 to 1 in the first quarter of a cycle, down to -1 by its third, back to 0.
    const double value = phase_ < 0.25   ? 4 * phase_
                         : phase_ < 0.75 ? 2 - 4 * phase_
                                         : 4 * phase_ - 4;
    if (delay_ > 0) {
        delay_ -= frames;
    } else {
        phase_ += step_ * frames;
        phase_ -= static_cast<double>(static_cast<int64_t>(phase_));
    }
    return value;
}

void Envelope::Start(const Times& times, bool decibelSlopes) {
    times_ = times;
    decibels_ = decibelSlopes;
    Enter(kDelay);
}

void Envelope::Enter(Stage stage) {
    stage_ = stage;
    switch (stage) {
        case kDelay:
            level_ = 0;
            framesLeft_ = times_.delay;
            if (framesLeft_ < 1) Enter(kAttack);
            break;
        case kAttack:
            step_ = times_.attack >= 1 ? 1.0 / times_.attack : 1.0;
            if (times_.attack < 1) Enter(kHold);
            break;
        case kHold:
            level_ = 1;
            framesLeft_ = times_.hold;
            if (framesLeft_ < 1) Enter(kDecay);
            break;
        case kDecay:
            // 100 dB (or the whole range) over the stage's time.
            step_ = decibels_ ? AmplitudeOfCentibels(1000.0 / std::max(times_.decay, 1.0))
                              : -1.0 / std::max(times_.decay, 1.0);
            break;
        case kSustain:
            level_ = times_.sustain;
            break;
        case kRelease:
            step_ = decibels_ ? AmplitudeOfCentibels(1000.0 / std::max(times_.release, 1.0))
                              : -1.0 / std::max(times_.release, 1.0);
            break;
        case kDone:
            level_ = 0;
            break;
    }
}

double Envelope::Next() {
    const double now = level_;
    switch (stage_) {
        case kDelay:
        case kHold:
            if (--framesLeft_ < 1) Enter(stage_ == kDelay ? kAttack : kDecay);
            break;
        case kAttack:
            level_ += step_;
            if (level_ >= 1) Enter(kHold);
            break;
        case kDecay:
            level_ = decibels_ ? level_ * step_ : level_ + step_;
            if (level_ <= std::max(times_.sustain, decibels_ ? kSilent : 0.0)) Enter(kSustain);
            break;
        case kRelease:
            level_ = decibels_ ? level_ * step_ : level_ + step_;
            if (level_ <= (decibels_ ? kSilent : 0.0)) Enter(kDone);
            break;
        case kSustain:
        case kDone:
            break;
    }
    return now;
}

void Envelope::Release() {
    if (stage_ < kRelease) Enter(kRelease);
}

void Voice::Start(const SoundFont& font, const SfVoiceZone& zone, int32_t channel, int32_t key,
                  int32_t velocity, int32_t rate, uint64_t order) {
    const auto& g = zone.gen;
    const int32_t pitchKey = g[kGenKeynum] >= 0 ? g[kGenKeynum] : key;
    const int32_t vel = g[kGenVelocity] >= 0 ? g[kGenVelocity] : velocity;
    rate_ = rate;
    StartSample(font, zone, pitchKey);
    StartLevels(zone, vel);
    StartModulation(zone, pitchKey);
    channel_ = channel;
    key_ = key;
    exclusiveClass_ = g[kGenExclusiveClass];
    order_ = order;
    active_ = true;
    released_ = false;
    sustained = false;
}

// The sample's addresses with the zone's offsets (kept inside the sample data), its loop, and
// the step that plays it at the key's pitch.
void Voice::StartSample(const SoundFont& font, const SfVoiceZone& zone, int32_t pitchKey) {
    const SfSample& s = font.Sample(zone.sample);
    const auto& g = zone.gen;
    const auto size = static_cast<int64_t>(font.Samples().size());
    data_ = font.Samples().data();
    const auto at = [&g](uint32_t base, SfGen fine, SfGen coarse) {
        return static_cast<int64_t>(base) + g[fine] + int64_t{32768} * g[coarse];
    };
    start_ = std::clamp<int64_t>(at(s.start, kGenStartOffset, kGenStartCoarseOffset), 0, size);
    end_ = std::clamp<int64_t>(at(s.end, kGenEndOffset, kGenEndCoarseOffset), start_, size);
    loopStart_ = std::clamp<int64_t>(
        at(s.loopStart, kGenLoopStartOffset, kGenLoopStartCoarseOffset), start_, end_);
    loopEnd_ = std::clamp<int64_t>(at(s.loopEnd, kGenLoopEndOffset, kGenLoopEndCoarseOffset),
                                   loopStart_, end_);
    loopMode_ = g[kGenSampleModes] & 3;
    if (loopMode_ == 2 || loopEnd_ - loopStart_ < 2) loopMode_ = 0;
    position_ = static_cast<double>(start_);

    const int32_t root = g[kGenOverridingRootKey] >= 0 ? g[kGenOverridingRootKey] : s.rootKey;
    const double cents = (pitchKey - root) * g[kGenScaleTuning] + 100.0 * g[kGenCoarseTune] +
                         g[kGenFineTune] + s.correction;
    baseStep_ = static_cast<double>(s.rate) / rate_ * ExactExp2(cents / 1200.0);
}

// Attenuation and velocity, pan, the effect sends and the filter's resting cutoff.
void Voice::StartLevels(const SfVoiceZone& zone, int32_t vel) {
    const auto& g = zone.gen;
    const double velocityGain = (vel / 127.0) * (vel / 127.0);  // the default 960 cB curve
    // The font's attenuation counts 0.4 times, as the hardware the format was made for (and
    // libfluidsynth) applies it; fonts are voiced against that.
    const double attenuation = 0.4 * Clamped(g[kGenInitialAttenuation], 0, 1440);
    amplitude_ = AmplitudeOfCentibels(attenuation) * velocityGain;
    zonePan_ = Clamped(g[kGenPan], -500, 500) / 1000.0;
    reverbSend_ = g[kGenReverbSend] / 1000.0;
    reverbPerDepth_ = zone.reverbDepthToSend / 1000.0;
    chorusSend_ = g[kGenChorusSend] / 1000.0;
    chorusPerDepth_ = zone.chorusDepthToSend / 1000.0;

    // The default velocity-to-cutoff modulator acts from velocity 64 up (its switch source).
    const double velocityCents = vel >= 64 ? zone.velocityToFilter * (1.0 - vel / 128.0) : 0.0;
    filterCents_ = g[kGenInitialFilterFc] + velocityCents;
    filterQ_ = g[kGenInitialFilterQ];
    x1_ = x2_ = y1_ = y2_ = 0;
}

// The two envelopes and two LFOs, and how far they move pitch, cutoff and volume.
void Voice::StartModulation(const SfVoiceZone& zone, int32_t pitchKey) {
    const auto& g = zone.gen;
    modEnvToFilter_ = g[kGenModEnvToFilterFc];
    modLfoToFilter_ = g[kGenModLfoToFilterFc];
    filtered_ = filterCents_ < 13500 || modEnvToFilter_ != 0 || modLfoToFilter_ != 0;
    modEnvToPitch_ = g[kGenModEnvToPitch];
    modLfoToPitch_ = g[kGenModLfoToPitch];
    vibLfoToPitch_ = g[kGenVibLfoToPitch];
    modLfoToVolume_ = g[kGenModLfoToVolume];
    modLfo_.Start(FramesOf(g[kGenDelayModLfo], rate_), CyclesOf(g[kGenFreqModLfo], rate_));
    vibLfo_.Start(FramesOf(g[kGenDelayVibLfo], rate_), CyclesOf(g[kGenFreqVibLfo], rate_));

    const double fromMiddle = 60 - pitchKey;
    const auto frames = [this](double timecents) { return FramesOf(timecents, rate_); };
    volume_.Start({frames(g[kGenDelayVolEnv]), frames(g[kGenAttackVolEnv]),
                   frames(g[kGenHoldVolEnv] + g[kGenKeyToVolEnvHold] * fromMiddle),
                   frames(g[kGenDecayVolEnv] + g[kGenKeyToVolEnvDecay] * fromMiddle),
                   frames(g[kGenReleaseVolEnv]),
                   AmplitudeOfCentibels(Clamped(g[kGenSustainVolEnv], 0, 1440))},
                  true);
    modulation_.Start(
        {frames(g[kGenDelayModEnv]), frames(g[kGenAttackModEnv]),
         frames(g[kGenHoldModEnv] + g[kGenKeyToModEnvHold] * fromMiddle),
         frames(g[kGenDecayModEnv] + g[kGenKeyToModEnvDecay] * fromMiddle),
         frames(g[kGenReleaseModEnv]), 1.0 - Clamped(g[kGenSustainModEnv], 0, 1000) / 1000.0},
        false);
}

void Voice::Release() {
    released_ = true;
    sustained = false;
    volume_.Release();
    modulation_.Release();
}

bool Voice::Looping() const { return loopMode_ == 1 || (loopMode_ == 3 && !released_); }

double Voice::SampleAt(int64_t index) const {
    if (Looping() && index >= loopEnd_) index -= loopEnd_ - loopStart_;
    return index >= start_ && index < end_ ? data_[index] : 0.0;
}

// Catmull-Rom through the four samples around the position.
double Voice::Interpolate() const {
    const auto i = static_cast<int64_t>(position_);
    const double f = position_ - static_cast<double>(i);
    // Inside the sample the four are at hand; at its edges they wrap or fall silent.
    const bool inside = i > start_ && i + 2 < (Looping() ? loopEnd_ : end_);
    const double p0 = inside ? data_[i - 1] : SampleAt(i - 1);
    const double p1 = inside ? data_[i] : SampleAt(i);
    const double p2 = inside ? data_[i + 1] : SampleAt(i + 1);
    const double p3 = inside ? data_[i + 2] : SampleAt(i + 2);
    return p1 + 0.5 * f *
                    (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
}

void Voice::Advance(double step) {
    position_ += step;
    if (Looping()) {
        while (position_ >= static_cast<double>(loopEnd_)) {
            position_ -= static_cast<double>(loopEnd_ - loopStart_);
        }
    } else if (position_ >= static_cast<double>(end_)) {
        active_ = false;
    }
}

// The format's two-pole resonant lowpass as a biquad, its cutoff moved by the modulation
// envelope.
void Voice::UpdateFilter(double cents) {
    const double hz = kLowestKeyHz * ExactExp2(Clamped(cents, 1500, 13500) / 1200.0);
    if (hz >= 0.45 * rate_) {  // above what the rate can carry: nothing to take away
        b0_ = 1;
        b1_ = b2_ = a1_ = a2_ = 0;
        return;
    }
    const double q = std::max(AmplitudeOfCentibels(-Clamped(filterQ_, 0, 960)), 0.7071);
    const double turns = hz / rate_;
    const double sine = ExactSinTurns(turns);
    const double cosine = ExactSinTurns(0.25 - turns);
    const double alpha = sine / (2 * q);
    const double a0 = 1 + alpha;
    b1_ = (1 - cosine) / a0;
    b0_ = b2_ = b1_ / 2;
    a1_ = -2 * cosine / a0;
    a2_ = (1 - alpha) / a0;
}

double Voice::Filter(double in) {
    const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return out;
}

void Voice::Render(const VoiceOutput& out, int32_t frames, const ChannelControls& controls) {
    if (!active_) return;
    const double modEnv = modulation_.level();
    const double modLfo = modLfo_.Next(frames), vibLfo = vibLfo_.Next(frames);
    const double pitchCents = controls.bendCents + modEnv * modEnvToPitch_ +
                              modLfo * modLfoToPitch_ + vibLfo * vibLfoToPitch_;
    // Far above anything a listener hears, a step is held at this many samples a frame: a
    // damaged font's pitch cannot then wrap the loop without end.
    constexpr double kMostStep = 1024;
    const double asked = baseStep_ * ExactExp2(pitchCents / 1200.0);
    const double step = asked >= 0 ? std::min(asked, kMostStep) : 0.0;  // NaN too: 0
    if (filtered_) UpdateFilter(filterCents_ + modEnv * modEnvToFilter_ + modLfo * modLfoToFilter_);
    // Equal power: a quarter turn across the field.
    const double turns = (Clamped(zonePan_ + controls.pan, -0.5, 0.5) + 0.5) * 0.25;
    const double tremolo =
        modLfoToVolume_ != 0 ? AmplitudeOfCentibels(-modLfo * modLfoToVolume_) : 1;
    const double gain = amplitude_ * tremolo * controls.gain / 32768.0;
    const double left = gain * ExactSinTurns(0.25 - turns);
    const double right = gain * ExactSinTurns(turns);
    const double reverb =
        gain * Clamped(reverbSend_ + controls.reverbDepth * reverbPerDepth_, 0, 1);
    const double chorus =
        gain * Clamped(chorusSend_ + controls.chorusDepth * chorusPerDepth_, 0, 1);
    for (int32_t i = 0; i < frames && active_; ++i) {
        double sample = Interpolate();
        if (filtered_) sample = Filter(sample);
        sample *= volume_.Next();
        modulation_.Next();
        out.stereo[2 * i] += static_cast<float>(sample * left);
        out.stereo[2 * i + 1] += static_cast<float>(sample * right);
        out.reverb[i] += static_cast<float>(sample * reverb);
        out.chorus[i] += static_cast<float>(sample * chorus);
        Advance(step);
        if (volume_.stage() == Envelope::kDone) active_ = false;
    }
}

}  // namespace runtime
