// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Feeds arbitrary bytes to the BMP decoder itself: it must read only the given bytes, and
// whatever it accepts must be a picture of the size it claims, within the decoder's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/sprites/bmp_decoder.h"
#include "tests/fuzz/bmp_claims.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::LargeButAllowed(data, size, 256 * 256)) {
        return 0;
    }
    runtime::DecodedImage image;
    if (!runtime::DecodeBmp(data, size, image)) {
        return 0;
    }
    const int64_t pixels = int64_t{image.width} * image.height;
    if (image.width <= 0 || image.height <= 0 || image.width > runtime::kMaxBitmapSide ||
        image.height > runtime::kMaxBitmapSide || pixels > runtime::kMaxBitmapPixels ||
        static_cast<int64_t>(image.pixels.size()) != pixels) {
        __builtin_trap();
    }
    for (const uint32_t pixel : image.pixels) {
        if ((pixel >> 24) != 0) {
            __builtin_trap();  // the fourth byte of every decoded pixel is 0
        }
    }
    return 0;
}
