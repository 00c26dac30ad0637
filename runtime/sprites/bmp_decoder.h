// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Private to the sprites service: the bounds-checked decoder of BMP file images in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace runtime {

// Largest accepted side and pixel count of a decoded image.
constexpr int32_t kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 22;  // 2048 x 2048

// Where a decoded picture goes: its top row at `rows`, each next row `pitch` bytes on (a
// multiple of 4, at least 4 bytes per pixel), pixels XRGB8888 with the fourth byte 0.
struct PixelTarget {
    uint8_t* rows = nullptr;
    size_t pitch = 0;
};

// Gives the target for a width x height picture. Called at most once per decoding, once the
// header and the palette have been checked (and an uncompressed image's length); a target
// without rows fails the decoding. Where the decoding fails after the call, what the target
// holds is not a picture: its owner frees it.
using TargetFor = std::function<PixelTarget(int32_t width, int32_t height)>;

// Decodes bytes[0..length) straight into the target's rows: 1-bit (black 0, white 1), 4- and
// 8-bit through the palette, 8-bit RLE, 16-bit 5-5-5, 24- and 32-bit; bottom-up, or top-down
// when uncompressed. An uncompressed image sets every pixel of its rows and nothing beyond
// them; a run-length image sets only the pixels it codes, so its target must be black (0)
// before. Reads nothing outside the data; false for anything corrupt, truncated or unsupported.
bool DecodeBmp(const uint8_t* bytes, size_t length, const TargetFor& targetFor);

}  // namespace runtime
