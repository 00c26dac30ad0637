// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Private to the sprites service: the bounds-checked decoder of BMP file images in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

// Largest accepted side and pixel count of a decoded image.
constexpr int32_t kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 22;  // 2048 x 2048

// A decoded picture, rows top to bottom, pixels XRGB8888 with the fourth byte 0.
struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes bytes[0..length): 1-bit (black 0, white 1), 4- and 8-bit through the palette,
// 8-bit RLE, 16-bit 5-5-5, 24- and 32-bit; bottom-up, or top-down when uncompressed.
// Reads nothing outside the data; false for anything corrupt, truncated or unsupported.
bool DecodeBmp(const uint8_t* bytes, size_t length, DecodedImage& out);

}  // namespace runtime
