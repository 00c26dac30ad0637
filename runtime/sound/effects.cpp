// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Delay lengths are primes at 44.1 kHz (scaled to the rate) so that the echoes do not pile up
// on common periods; only additions and multiplications, so every system sounds the same.
#include "runtime/sound/effects.h"

#include <algorithm>

#include "runtime/sound/exact_math.h"

namespace runtime {
namespace {

constexpr int32_t kCombFrames[4] = {1123, 1201, 1279, 1361};
constexpr int32_t kAllpassFrames[2] = {557, 443};
constexpr int32_t kRightSpread = 23;  // frames the right side's lines are longer
constexpr float kFeedback = 0.78f;    // the room's size: how long the tail rings
constexpr float kDamping = 0.25f;     // how fast the high frequencies die in it
constexpr float kDiffusion = 0.5f;
constexpr float kWetGain = 0.25f;  // the room's level against a voice sent to it whole

constexpr double kChorusDelaySeconds = 0.012;  // the middle of the sway
constexpr double kChorusDepthSeconds = 0.004;  // how far either way it sways
constexpr double kChorusSwayHz = 0.3;
constexpr size_t kSwaySteps = 1024;
constexpr float kChorusGain = 4.5f;

size_t Frames(int32_t frames44100, int32_t rate) {
    return static_cast<size_t>(std::max<int64_t>(1, int64_t{frames44100} * rate / 44100));
}

}  // namespace

Reverb::Reverb(int32_t rate) {
    for (size_t s = 0; s < sides_.size(); ++s) {
        const int32_t spread = s == 0 ? 0 : kRightSpread;
        for (size_t c = 0; c < 4; ++c) {
            sides_[s].combs[c].line.assign(Frames(kCombFrames[c] + spread, rate), 0.0f);
        }
        for (size_t a = 0; a < 2; ++a) {
            sides_[s].allpasses[a].line.assign(Frames(kAllpassFrames[a] + spread, rate), 0.0f);
        }
    }
}

void Reverb::Clear() {
    for (Side& side : sides_) {
        for (Comb& comb : side.combs) {
            std::fill(comb.line.begin(), comb.line.end(), 0.0f);
            comb.at = 0;
            comb.damped = 0;
        }
        for (Allpass& allpass : side.allpasses) {
            std::fill(allpass.line.begin(), allpass.line.end(), 0.0f);
            allpass.at = 0;
        }
    }
}

float Reverb::Run(Side& side, float in) {
    float out = 0;
    for (Comb& comb : side.combs) {
        const float delayed = comb.line[comb.at];
        comb.damped = delayed * (1 - kDamping) + comb.damped * kDamping;
        comb.line[comb.at] = in + comb.damped * kFeedback;
        comb.at = comb.at + 1 == comb.line.size() ? 0 : comb.at + 1;
        out += delayed;
    }
    for (Allpass& allpass : side.allpasses) {
        const float delayed = allpass.line[allpass.at];
        allpass.line[allpass.at] = out + delayed * kDiffusion;
        allpass.at = allpass.at + 1 == allpass.line.size() ? 0 : allpass.at + 1;
        out = delayed - out;
    }
    return out;
}

void Reverb::Process(const float* send, float* stereo, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        stereo[2 * i] += kWetGain * Run(sides_[0], send[i]);
        stereo[2 * i + 1] += kWetGain * Run(sides_[1], send[i]);
    }
}

Chorus::Chorus(int32_t rate)
    : line_(static_cast<size_t>(rate * (kChorusDelaySeconds + kChorusDepthSeconds)) + 4, 0.0f),
      sway_(kSwaySteps) {
    for (size_t i = 0; i < kSwaySteps; ++i) {
        const double turns = static_cast<double>(i) / kSwaySteps;
        sway_[i] = static_cast<float>(
            rate * (kChorusDelaySeconds + kChorusDepthSeconds * ExactSinTurns(turns)));
    }
    swayStep_ = std::max(1, static_cast<int32_t>(rate / (kChorusSwayHz * kSwaySteps)));
}

void Chorus::Clear() {
    std::fill(line_.begin(), line_.end(), 0.0f);
    at_ = 0;
    swayAt_ = 0;
    swayCount_ = 0;
}

// One of the three delays, a third of the sway apart, read between frames linearly.
float Chorus::Tap(size_t voice) const {
    const float delay = sway_[(swayAt_ + voice * kSwaySteps / 3) % kSwaySteps];
    const auto whole = static_cast<size_t>(delay);
    const float fraction = delay - static_cast<float>(whole);
    const size_t size = line_.size();
    const float a = line_[(at_ + size - whole) % size];
    const float b = line_[(at_ + size - whole - 1) % size];
    return a + (b - a) * fraction;
}

void Chorus::Process(const float* send, float* stereo, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        line_[at_] = send[i];
        const float middle = 0.7f * Tap(1);
        stereo[2 * i] += kChorusGain * (Tap(0) + middle);
        stereo[2 * i + 1] += kChorusGain * (Tap(2) + middle);
        at_ = at_ + 1 == line_.size() ? 0 : at_ + 1;
        if (++swayCount_ >= swayStep_) {
            swayCount_ = 0;
            swayAt_ = (swayAt_ + 1) % kSwaySteps;
        }
    }
}

}  // namespace runtime
