// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A look-ahead peak limiter for interleaved float frames: the master bus's last stage, so
// that music and effects mixed at their own levels never sum past the ceiling.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

struct LimiterSettings {
    int32_t rate = 44100;      // frames per second
    int32_t channels = 2;      // samples per frame; all channels share one gain
    double lookaheadMs = 5.0;  // the delay, and the time a gain reduction takes to set in
    double releaseMs = 150.0;  // time constant of the gain's return towards 1
    float ceiling = 0.891f;    // the largest magnitude that leaves (-1 dBFS)
};

// Delays the signal by LatencyFrames() and scales it by a gain that has fallen, smoothly and
// before the loud frame leaves, to what keeps every sample within the ceiling; afterwards the
// gain returns with the release time. A signal that stays within the ceiling leaves exactly
// as it came, only later. Not thread-safe: one caller (the mixer's thread) at a time.
class PeakLimiter {
  public:
    explicit PeakLimiter(const LimiterSettings& settings);

    // Limits `frames` frames of interleaved samples in place.
    void Process(float* samples, size_t frames);

    int32_t LatencyFrames() const { return lookahead_; }

    // The deepest gain reduction since the start (or the last reset), in dB (0 for none).
    double DeepestReductionDb() const;
    void ResetDeepestReduction() { deepestGain_ = 1.0; }

  private:
    float RequiredGain(const float* frame) const;
    float SlidingMinimum(float required);
    double SmoothedGain(float minimum);

    int32_t channels_;
    int32_t lookahead_;  // frames of delay
    float ceiling_;
    float releaseStep_;         // the part of the way back to the target taken per frame
    int64_t frame_ = 0;         // frames processed so far
    std::vector<float> delay_;  // the last lookahead_ frames of input, a ring
    // Required gains of the window's frames, ascending, with the frame each expires after.
    std::vector<float> minValues_;
    std::vector<int64_t> minExpiry_;
    size_t minHead_ = 0;
    size_t minCount_ = 0;
    // The last lookahead_ + 1 window minima, a ring, and their sum (the gain is their mean).
    std::vector<float> boxValues_;
    size_t boxSlot_ = 0;
    double boxSum_ = 0;
    // In double: a float's step near 1 is coarser than a slow release's step per frame.
    double gain_ = 1.0;
    double deepestGain_ = 1.0;
};

}  // namespace runtime
