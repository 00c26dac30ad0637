// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The few transcendental functions the synthesiser needs, from additions, multiplications and
// divisions only, so that every C library (glibc, Windows' own) gives the same last bit.
#pragma once

namespace runtime {

// 2 to the power x, for |x| < 1000.
double ExactExp2(double x);

// The sine of `turns` whole turns (1 turn = 2 pi).
double ExactSinTurns(double turns);

// Decibels-style conversions of the SoundFont units built on ExactExp2.
// Amplitude of an attenuation in centibels (10^(-cB/200)).
double AmplitudeOfCentibels(double centibels);
// Seconds of a time in timecents (2^(tc/1200)).
double SecondsOfTimecents(double timecents);

}  // namespace runtime
