// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The master bus's look-ahead peak limiter on signals made in the test: loud bursts stay
// within the ceiling and are turned down only as far as they need, the gain falls and
// returns smoothly, the delay is the look-ahead, and what is within the ceiling passes
// untouched.
#include "runtime/sound/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using runtime::LimiterSettings;
using runtime::PeakLimiter;

constexpr int32_t kRate = 44100;
constexpr float kCeiling = 0.891f;

// `seconds` of stereo frames whose left and right samples are `left(t)`, `right(t)`.
std::vector<float> Signal(double seconds, const std::function<float(double)>& left,
                          const std::function<float(double)>& right) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples(2 * frames);
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        samples[2 * f] = left(t);
        samples[2 * f + 1] = right(t);
    }
    return samples;
}

std::vector<float> Both(double seconds, const std::function<float(double)>& wave) {
    return Signal(seconds, wave, wave);
}

std::function<float(double)> Sine(double amplitude, double hz) {
    return [=](double t) {
        return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * t));
    };
}

// `wave` between `from` and `to` seconds, `quiet` elsewhere.
std::function<float(double)> Burst(double from, double to, std::function<float(double)> wave,
                                   std::function<float(double)> quiet) {
    return [=](double t) { return t >= from && t < to ? wave(t) : quiet(t); };
}

std::function<float(double)> Constant(float value) {
    return [=](double) { return value; };
}

// Runs `samples` through a limiter in blocks of `block` frames; the limiter is kept for a
// look at its figures.
std::vector<float> Limit(PeakLimiter& limiter, std::vector<float> samples, size_t block = 1024) {
    const size_t frames = samples.size() / 2;
    for (size_t at = 0; at < frames; at += block) {
        limiter.Process(samples.data() + 2 * at, std::min(block, frames - at));
    }
    return samples;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(PeakLimiter, LoudBurstsStayWithinTheCeilingAndAreTurnedDownOnlyAsFarAsNeeded) {
    struct Case {
        const char* name;
        std::vector<float> input;
        double peak;  // the input's loudest sample
    };
    const auto silence = Constant(0.0f);
    const Case cases[] = {
        {"one full-scale sample in silence",
         Both(0.1, [](double t) { return t >= 0.05 && t < 0.05 + 1.0 / kRate ? 1.0f : 0.0f; }),
         1.0},
        {"1 ms full-scale sine over a quiet one",
         Both(0.3, Burst(0.1, 0.101, Sine(1.0, 3000), Sine(0.1, 220))), 1.0},
        {"200 ms of a square wave 6 dB over full scale",
         Both(0.5,
              Burst(
                  0.1, 0.3, [](double t) { return std::fmod(t * 100, 1.0) < 0.5 ? 2.0f : -2.0f; },
                  silence)),
         2.0},
        {"only the right channel loud",
         Signal(0.3, Sine(0.2, 440), Burst(0.1, 0.2, Sine(1.0, 440), silence)), 1.0},
    };
    for (const Case& c : cases) {
        PeakLimiter limiter(LimiterSettings{.rate = kRate, .ceiling = kCeiling});
        const std::vector<float> output = Limit(limiter, c.input);
        EXPECT_LE(Peak(output), kCeiling * (1 + 1e-6f)) << c.name;
        // A limiter that turned down more than the peak needs (or muted) would miss this.
        EXPECT_NEAR(limiter.DeepestReductionDb(), 20 * std::log10(c.peak / kCeiling), 0.05)
            << c.name;
        EXPECT_GT(Peak(output), kCeiling * 0.99f) << c.name << ": the burst was not kept";
    }
}

// The gain is read off a constant signal: output / input, frame by frame.
TEST(PeakLimiter, GainFallsBeforeTheLoudStretchAndReturnsSmoothlyAfterIt) {
    const LimiterSettings settings{
        .rate = kRate, .lookaheadMs = 5, .releaseMs = 100, .ceiling = kCeiling};
    constexpr float kQuiet = 0.25f;
    constexpr double kLoudFrom = 0.1;
    constexpr double kLoudTo = 0.2;
    PeakLimiter limiter(settings);
    const std::vector<float> input =
        Both(1.5, Burst(kLoudFrom, kLoudTo, Constant(1.0f), Constant(kQuiet)));
    const std::vector<float> output = Limit(limiter, input, 333);
    const auto lag = static_cast<size_t>(limiter.LatencyFrames());
    auto gainAt = [&](size_t frame) { return output[2 * (frame + lag)] / input[2 * frame]; };
    const auto loudFrom = static_cast<size_t>(kLoudFrom * kRate);
    const auto loudTo = static_cast<size_t>(kLoudTo * kRate);
    const size_t end = input.size() / 2 - lag;

    // Full gain up to the ramp, then steps of at most one look-ahead's share of the fall.
    const float fall = 1.0f - kCeiling;
    for (size_t f = 0; f + lag < loudFrom; ++f) ASSERT_EQ(gainAt(f), 1.0f) << f;
    for (size_t f = loudFrom - lag; f < end; ++f) {
        ASSERT_LE(std::fabs(gainAt(f) - gainAt(f - 1)), fall / static_cast<float>(lag) * 1.01f)
            << "a step in the gain at frame " << f;
    }
    EXPECT_NEAR(gainAt(loudFrom), kCeiling, 1e-6);
    // After the loud stretch: rising, never falling, 1 - 1/e of the way back in one release
    // time, and all the way back some releases later.
    for (size_t f = loudTo + 1; f < end; ++f) ASSERT_GE(gainAt(f), gainAt(f - 1)) << f;
    const auto release = static_cast<size_t>(0.1 * kRate);
    EXPECT_NEAR(gainAt(loudTo + lag + release), 1.0f - fall / std::numbers::e_v<float>, 0.005f);
    EXPECT_LT(gainAt(loudTo + lag + release / 4), 0.98f) << "the gain jumped back";
    EXPECT_EQ(gainAt(end - 1), 1.0f);
}

TEST(PeakLimiter, DelaysByTheLookAheadAndPassesWhatIsWithinTheCeilingUntouched) {
    struct Case {
        const char* name;
        int32_t rate;
        double lookaheadMs;
        int32_t latency;
        std::vector<float> input;
        size_t block;
    };
    auto impulse = [](double at) {
        return [=](double t) { return std::fabs(t - at) < 0.5 / kRate ? 0.5f : 0.0f; };
    };
    const Case cases[] = {
        {"an impulse, 5 ms at 44100 Hz", 44100, 5, 221, Both(0.05, impulse(0.01)), 64},
        {"an impulse, 2 ms at 48000 Hz", 48000, 2, 96, Both(0.05, impulse(0.01)), 1},
        {"silence", 44100, 5, 221, Both(0.2, Constant(0.0f)), 1024},
        {"a -6 dBFS sine in odd blocks", 44100, 5, 221, Both(0.5, Sine(0.5, 1000)), 7},
        {"a sine just below the ceiling", 44100, 5, 221, Both(0.2, Sine(kCeiling, 50)), 1000},
    };
    for (const Case& c : cases) {
        PeakLimiter limiter(
            LimiterSettings{.rate = c.rate, .lookaheadMs = c.lookaheadMs, .ceiling = kCeiling});
        EXPECT_EQ(limiter.LatencyFrames(), c.latency) << c.name;
        const std::vector<float> output = Limit(limiter, c.input, c.block);
        const auto lag = static_cast<size_t>(2 * c.latency);
        for (size_t i = 0; i < output.size(); ++i) {
            ASSERT_EQ(output[i], i < lag ? 0.0f : c.input[i - lag]) << c.name << ", sample " << i;
        }
        EXPECT_EQ(limiter.DeepestReductionDb(), 0.0) << c.name;
    }
}

TEST(PeakLimiter, SilenceAfterALoudStretchStaysSilentAndTheBlockSizeChangesNothing) {
    const std::vector<float> input = Both(
        0.6, Burst(0.05, 0.15, Sine(1.5, 200), Burst(0.3, 0.35, Sine(0.7, 900), Constant(0.0f))));
    PeakLimiter whole(LimiterSettings{.rate = kRate, .ceiling = kCeiling});
    PeakLimiter pieces(LimiterSettings{.rate = kRate, .ceiling = kCeiling});
    const std::vector<float> inOne = Limit(whole, input, input.size());
    const std::vector<float> inPieces = Limit(pieces, input, 5);
    EXPECT_EQ(inOne, inPieces);
    const auto lag = static_cast<size_t>(2 * whole.LatencyFrames());
    // One frame in from either edge, where a burst's sine may leave a rounding's worth.
    const size_t from = static_cast<size_t>(2 * 0.15 * kRate) + lag + 2;
    const size_t to = static_cast<size_t>(2 * 0.3 * kRate) + lag - 2;
    for (size_t i = from; i < to; ++i) {
        ASSERT_EQ(inOne[i], 0.0f) << "sample " << i;
    }
    whole.ResetDeepestReduction();
    EXPECT_EQ(whole.DeepestReductionDb(), 0.0);
}

}  // namespace
