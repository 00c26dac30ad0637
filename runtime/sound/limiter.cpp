// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The look-ahead peak limiter. Each frame needs the gain ceiling / peak (1 when it is within
// the ceiling). The minimum of that over the last lookahead + 1 frames, averaged over the
// last lookahead + 1 such minima, never exceeds what the frame leaving now (lookahead
// frames old) needs, since every window in the average holds that frame; and it ramps
// linearly over the look-ahead instead of jumping. The release then lets the gain rise no
// faster than its time constant.
#include "runtime/sound/limiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace runtime {
namespace {

// A gain this close to its target has arrived (and a signal within the ceiling then leaves
// bit for bit as it came).
constexpr double kArrived = 1e-6;

}  // namespace

PeakLimiter::PeakLimiter(const LimiterSettings& settings)
    : channels_(std::max(settings.channels, 1)),
      lookahead_(std::max(
          1, static_cast<int32_t>(std::lround(settings.lookaheadMs * settings.rate / 1000.0)))),
      ceiling_(settings.ceiling),
      releaseStep_(1.0 - std::exp(-1000.0 / (std::max(settings.releaseMs, 0.001) * settings.rate))),
      delay_(static_cast<size_t>(lookahead_ * channels_)),
      minValues_(static_cast<size_t>(lookahead_ + 1)),
      minExpiry_(static_cast<size_t>(lookahead_ + 1)),
      boxValues_(static_cast<size_t>(lookahead_ + 1), 1.0f),
      boxSum_(static_cast<double>(lookahead_ + 1)) {}

float PeakLimiter::RequiredGain(const float* frame) const {
    float peak = 0;
    for (int32_t c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

// The smallest required gain of the frames frame_ - lookahead_ .. frame_, kept as a queue
// of ascending values (each frame enters once and leaves once).
float PeakLimiter::SlidingMinimum(float required) {
    const size_t capacity = minValues_.size();
    while (minCount_ > 0 && minExpiry_[minHead_] < frame_) {
        minHead_ = (minHead_ + 1) % capacity;
        --minCount_;
    }
    while (minCount_ > 0 && minValues_[(minHead_ + minCount_ - 1) % capacity] >= required) {
        --minCount_;
    }
    const size_t tail = (minHead_ + minCount_) % capacity;
    minValues_[tail] = required;
    minExpiry_[tail] = frame_ + lookahead_;
    ++minCount_;
    return minValues_[minHead_];
}

// The mean of the last lookahead_ + 1 minima, followed by the release.
double PeakLimiter::SmoothedGain(float minimum) {
    boxSum_ += static_cast<double>(minimum) - boxValues_[boxSlot_];
    boxValues_[boxSlot_] = minimum;
    if (++boxSlot_ == boxValues_.size()) {
        // Summed afresh once a round, so rounding never builds up in the running sum.
        boxSlot_ = 0;
        boxSum_ = std::accumulate(boxValues_.begin(), boxValues_.end(), 0.0);
    }
    // Rounded to a float, as the minima are, so rounding cannot lift it above the smallest.
    const auto target =
        static_cast<double>(static_cast<float>(boxSum_ / static_cast<double>(boxValues_.size())));
    if (target <= gain_ || target - gain_ < kArrived) {
        gain_ = target;
    } else {
        gain_ += (target - gain_) * releaseStep_;
    }
    deepestGain_ = std::min(deepestGain_, gain_);
    return gain_;
}

void PeakLimiter::Process(float* samples, size_t frames) {
    const auto channels = static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        const auto gain = static_cast<float>(SmoothedGain(SlidingMinimum(RequiredGain(frame))));
        float* delayed = delay_.data() + static_cast<size_t>(frame_ % lookahead_) * channels;
        for (size_t c = 0; c < channels; ++c) {
            const float entering = frame[c];
            frame[c] = delayed[c] * gain;
            delayed[c] = entering;
        }
        ++frame_;
    }
}

double PeakLimiter::DeepestReductionDb() const {
    return deepestGain_ >= 1.0 ? 0.0 : -20.0 * std::log10(deepestGain_);
}

}  // namespace runtime
