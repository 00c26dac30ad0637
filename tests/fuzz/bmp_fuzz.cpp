// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Feeds arbitrary bytes to the BMP decoder itself: it must read only the given bytes, ask for
// a picture within the decoder's limits at most once, and write only the pixels of the rows it
// was given: the padding after each row keeps its guard bytes, and every decoded pixel's
// fourth byte is 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/sprites/bmp_decoder.h"
#include "tests/fuzz/bmp_claims.h"
#include "tests/support/padded_rows.h"

namespace {

bool WithinLimits(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= runtime::kMaxBitmapSide &&
           height <= runtime::kMaxBitmapSide &&
           int64_t{width} * height <= runtime::kMaxBitmapPixels;
}

bool PixelsClean(const testbmp::PaddedRows& rows) {
    for (int32_t y = 0; y < rows.height; ++y) {
        for (int32_t x = 0; x < rows.width; ++x) {
            if ((rows.At(x, y) >> 24) != 0) {
                return false;
            }
        }
    }
    return rows.FirstRowWithoutGuard() < 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::LargeButAllowed(data, size, 256 * 256)) {
        return 0;
    }
    testbmp::PaddedRows rows;
    const bool decoded = runtime::DecodeBmp(data, size, [&rows](int32_t w, int32_t h) {
        if (!WithinLimits(w, h)) {
            __builtin_trap();
        }
        return rows.Make(w, h);
    });
    if (rows.asked > 1 || (decoded && rows.asked == 0) || (decoded && !PixelsClean(rows))) {
        __builtin_trap();
    }
    return 0;
}
