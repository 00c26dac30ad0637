// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal scaling of 32-bit XRGB pictures for the window surface path: nearest by
// a whole factor, then bilinear the rest of the way, through pixman's SIMD fast paths.
#pragma once
#include <cstdint>

namespace runtime {

// Rows of 32-bit pixels; `pitch` is the distance between rows in bytes.
struct PixelRows {
    uint32_t* pixels;
    int32_t pitch;
    int32_t width;
    int32_t height;
};

// Scales `from` into the whole of `to`: each pixel first becomes a factor x factor block
// (nearest), and that picture is then filtered bilinearly to `to`'s size, its edges held
// (no black seeps in). Where `to` is exactly the whole-factor size, the output is the
// nearest blocks alone. Same input, same output on every run. False when pixman fails.
bool ScalePicture(const PixelRows& from, const PixelRows& to, int32_t factor);

// Frees the whole-factor picture kept between calls.
void ReleaseScaling();

}  // namespace runtime
