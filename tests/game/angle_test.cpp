// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// AngleTo computed by our own code against the single-precision arctangent it replaces: every
// step of DegreesOfSlope sits where the library's rounding steps, and every offset the game
// can reach gives the same angle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/player.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The arctangent as the C library rounds it (glibc's atan is correctly rounded).
int32_t LibraryDegrees(float slope) {
    const float radians = static_cast<float>(std::atan(static_cast<double>(slope)));
    return static_cast<int32_t>(std::nearbyint(radians * kDegreesPerRadian));
}

int32_t LibraryAngle(int16_t dy, int16_t dx) {
    if (dx == 0 && dy == 0) return 0;
    const float quotient = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
    int32_t degrees = LibraryDegrees(quotient);
    if (dx < 0) degrees += 180;
    if (degrees < 0) degrees += 360;
    return degrees;
}

float FloatOfBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The least non-negative float whose library angle reaches `degrees`; positive floats
// ordered by value are ordered by their bits, and the library's angle rises with the slope.
float LibraryStep(int32_t degrees) {
    uint32_t low = 0;
    uint32_t high = 0x7F800000;  // +infinity: 90 degrees
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (LibraryDegrees(FloatOfBits(middle)) >= degrees) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return FloatOfBits(low);
}

// Both step functions rise with the slope, so equal steps mean equal answers for every float.
TEST(DegreesOfSlope, StepsWhereTheLibraryRoundingSteps) {
    for (int32_t degrees = 1; degrees <= 90; ++degrees) {
        const float step = LibraryStep(degrees);
        const float below = std::nextafter(step, 0.0f);
        for (const float sign : {1.0f, -1.0f}) {
            EXPECT_EQ(game::DegreesOfSlope(sign * step), LibraryDegrees(sign * step))
                << "step of " << degrees << " at " << sign * step;
            EXPECT_EQ(game::DegreesOfSlope(sign * below), LibraryDegrees(sign * below))
                << "below the step of " << degrees << " at " << sign * below;
        }
    }
}

TEST(DegreesOfSlope, EndsAndZeros) {
    const struct {
        float slope;
        int32_t degrees;
    } cases[] = {
        {0.0f, 0},  {-0.0f, 0},   {INFINITY, 90}, {-INFINITY, -90},
        {1.0f, 45}, {-1.0f, -45}, {32767.0f, 90}, {1.0f / 65536, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::DegreesOfSlope(c.slope), c.degrees) << "slope " << c.slope;
    }
}

// AimStep's offsets: the mouse is inside the 800 x 600 screen and the figure's height is
// 0..450, so dy = mouse y - 300 - height / 2 stays in -525..299; the figure walks without a
// bound, so dx = mouse x - 400 - x / 2, kept in 16 bits, takes every value.
TEST(AngleTo, EqualsTheLibraryAngleOverEveryReachableOffset) {
    int64_t differing = 0;
    for (int32_t dy = -525; dy <= 299; ++dy) {
        for (int32_t dx = INT16_MIN; dx <= INT16_MAX; ++dx) {
            const auto y = static_cast<int16_t>(dy);
            const auto x = static_cast<int16_t>(dx);
            if (game::AngleTo(y, x) != LibraryAngle(y, x)) {
                if (++differing <= 10) ADD_FAILURE() << "dy " << dy << " dx " << dx;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
