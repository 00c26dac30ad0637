// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Series evaluated in a fixed order: IEEE arithmetic rounds each step the same everywhere.
#include "runtime/sound/exact_math.h"

namespace runtime {
namespace {

constexpr double kLn2 = 0.693147180559945309417;
constexpr double kLog2Of10 = 3.32192809488736234787;

// e^x for |x| <= ln 2 / 2 by its Taylor series, to well past double precision.
double ExpSmall(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term *= x / n;
        sum += term;
    }
    return sum;
}

}  // namespace

double ExactExp2(double x) {
    // x = whole + fraction with the fraction in [-0.5, 0.5].
    const double rounded = x < 0 ? -static_cast<double>(static_cast<long long>(-x + 0.5))
                                 : static_cast<double>(static_cast<long long>(x + 0.5));
    double result = ExpSmall((x - rounded) * kLn2);
    for (long long n = static_cast<long long>(rounded); n > 0; --n) result *= 2.0;
    for (long long n = static_cast<long long>(rounded); n < 0; ++n) result *= 0.5;
    return result;
}

double ExactSinTurns(double turns) {
    // Into [-0.5, 0.5) turns, then by symmetry into [-0.25, 0.25].
    double t = turns - static_cast<double>(static_cast<long long>(turns));
    if (t >= 0.5) t -= 1.0;
    if (t < -0.5) t += 1.0;
    if (t > 0.25) t = 0.5 - t;
    if (t < -0.25) t = -0.5 - t;
    constexpr double kTwoPi = 6.28318530717958647692;
    const double x = t * kTwoPi;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 11; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double AmplitudeOfCentibels(double centibels) { return ExactExp2(-centibels / 200.0 * kLog2Of10); }

double SecondsOfTimecents(double timecents) { return ExactExp2(timecents / 1200.0); }

}  // namespace runtime
