// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal scaling of 32-bit XRGB pictures for the window surface path: nearest by
// a whole factor, then bilinear the rest of the way, in two separable integer passes.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/screen/blend.h"

namespace runtime {

// Rows of 32-bit pixels; `pitch` is the distance between rows in bytes.
struct PixelRows {
    uint32_t* pixels;
    int32_t pitch;
    int32_t width;
    int32_t height;
};

// Output rows top .. top + height - 1, columns left .. left + width - 1 of them.
struct RowBand {
    int32_t top;
    int32_t height;
    int32_t left;
    int32_t width;
};

// Scales `from` into the whole of `to`: each pixel first becomes a factor x factor block
// (nearest), and that picture is then filtered bilinearly to `to`'s size, its edges held
// (no black seeps in). Where `to` is exactly the whole-factor size, the output is the
// nearest blocks alone. Same input, same output on every run and machine. False when a
// size is empty.
bool ScalePicture(const PixelRows& from, const PixelRows& to, int32_t factor);

// The same, where `to` may still hold what the previous call made in it: when it is the same
// rows of the same size, untouched since, only the parts of output rows that read source
// pixels which changed since that call are made again (changes are found by tiles of source
// columns as wide as TileWidthFor gives). Returns the bands of output rows that may differ from
// before, top to bottom, each with the columns that may: the rows written, with short runs of
// unchanged rows between them taken in, and the columns from the leftmost written to the rightmost
// (all of `to` after another picture, size or target; none when nothing changed, or a size is
// empty). They stay valid until the next call. Where `drawn` is given (a mask of tiles
// per source row), a tile it leaves out is known to be as it was at the last call and is not
// read; where its tiles are of another width, a row with none is.
const std::vector<RowBand>& ScaleChangedRows(const PixelRows& from, const PixelRows& to,
                                             int32_t factor, const TileRows* drawn = nullptr);

// The kernels both calls blend with from now on (at first the fastest of BlendKernelsHere()),
// for comparing them; every kernel gives the same pixels.
void UseBlendKernels(const BlendKernels& kernels);

// Frees the tables, rows and the hashes of the last picture kept between calls.
void ReleaseScaling();

}  // namespace runtime
