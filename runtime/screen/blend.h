// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's inner loops, as interchangeable kernels: a plain C++ reference and, on x86-64,
// SSE2 and AVX2 forms that give the same bytes (and the same hashes). Runtime-internal
// (runtime/screen/).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace runtime {

// Where each output column samples one source row: pixels near[x] and far[x], blended
// byteWeights[4x .. 4x+3] 256ths of the way to far (the column's weight once per byte).
// Every tap is less than sourceWidth, the row's length.
struct ColumnTaps {
    const uint16_t* near;
    const uint16_t* far;
    const uint8_t* byteWeights;
    size_t sourceWidth;
};

struct BlendKernels {
    const char* name;
    // Writes `width` pixels of `out`: each column of `source` as `taps` give it.
    void (*stretch)(const uint32_t* source, const ColumnTaps& taps, uint32_t* out, size_t width);
    // Writes `width` pixels of `out`: each byte `weight` 256ths of the way from a's to b's.
    void (*blend)(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out,
                  size_t width);
    // A 64-bit hash of `count` pixels, for telling whether they changed; see HashWord.
    uint64_t (*hash)(const uint32_t* pixels, size_t count);
};

// The hash's rule, which every kernel follows to the bit. The pixels are taken in pairs as
// 64-bit words w[i] (an odd last pixel alone, its high half 0), each keyed by its place:
// v = w[i] ^ (kKeyStart + i * kKeyStep). Four sums, lane = i % 4, each take the product of v's
// halves, and the neighbouring lane (lane ^ 1) takes w[i] itself, so that nothing a product
// loses is lost. The lanes are then folded together with the count.
constexpr uint64_t kHashKeyStart = 0x165667B19E3779F9;
constexpr uint64_t kHashKeyStep = 0x9E3779B97F4A7C15;
constexpr uint64_t kHashLaneStart[4] = {0x27D4EB2F165667C5, 0xC2B2AE3D27D4EB4F, 0x85EBCA77C2B2AE63,
                                        0xFF51AFD7ED558CCD};

// The four lanes after word `i` (w) is taken in.
inline void HashWord(uint64_t lanes[4], uint64_t w, size_t i) {
    const uint64_t v = w ^ (kHashKeyStart + i * kHashKeyStep);
    lanes[i % 4] += (v & 0xFFFFFFFF) * (v >> 32);
    lanes[(i % 4) ^ 1] += w;
}

// Words `from` on of `count` pixels taken into `lanes`, then the hash of them all.
uint64_t FinishHash(uint64_t lanes[4], const uint32_t* pixels, size_t count, size_t from);

// The reference kernels, which run on every CPU: each byte blended w 256ths of the way from a
// to b as (a * (256 - w) + b * w + 128) >> 8, a sum that fits in 16 bits.
const BlendKernels& PlainBlendKernels();

// The kernels this CPU runs, fastest first; the reference is the last.
std::span<const BlendKernels> BlendKernelsHere();

}  // namespace runtime
