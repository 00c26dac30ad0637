// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The synthesiser's own exponential and sine against the C library's, over the ranges the
// voices use them in (pitch and cutoff in cents, times in timecents, pan and filter angles).
#include "runtime/sound/exact_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ExactMath, Exp2MatchesTheLibraryToTheLastFewBits) {
    for (double x = -30; x <= 30; x += 0.0137) {
        const double want = std::exp2(x);
        EXPECT_NEAR(runtime::ExactExp2(x), want, want * 1e-14) << x;
    }
    EXPECT_EQ(runtime::ExactExp2(0), 1.0);
    EXPECT_EQ(runtime::ExactExp2(-3), 0.125);
}

TEST(ExactMath, SineMatchesTheLibraryOverWholeTurns) {
    for (double turns = -2; turns <= 2; turns += 0.00731) {
        EXPECT_NEAR(runtime::ExactSinTurns(turns), std::sin(turns * 2 * M_PI), 1e-14) << turns;
    }
    EXPECT_EQ(runtime::ExactSinTurns(0), 0.0);
}

TEST(ExactMath, SoundFontUnits) {
    EXPECT_NEAR(runtime::AmplitudeOfCentibels(200), 0.1, 1e-15);  // -20 dB
    EXPECT_NEAR(runtime::AmplitudeOfCentibels(-60), 1.9952623149688795, 1e-14);
    EXPECT_NEAR(runtime::SecondsOfTimecents(-1200), 0.5, 1e-15);
    EXPECT_NEAR(runtime::SecondsOfTimecents(-12000), 0.0009765625, 1e-18);
}

}  // namespace
