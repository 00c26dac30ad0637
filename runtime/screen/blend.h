// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's two inner loops, as interchangeable kernels: a plain C++ reference and, on
// x86-64, SSE2 and AVX2 forms that give the same bytes. Runtime-internal (runtime/screen/).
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
};

// The reference kernels, which run on every CPU: each byte blended w 256ths of the way from a
// to b as (a * (256 - w) + b * w + 128) >> 8, a sum that fits in 16 bits.
const BlendKernels& PlainBlendKernels();

// The kernels this CPU runs, fastest first; the reference is the last.
std::span<const BlendKernels> BlendKernelsHere();

}  // namespace runtime
