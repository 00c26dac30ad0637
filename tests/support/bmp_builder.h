// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Builds small BMP file images in memory for the tests, the harness and the benchmarks.
#pragma once
#include <cstdint>
#include <vector>

namespace testbmp {

inline void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

// What goes into one image; `data` is the pixel data exactly as stored in the file.
struct Bmp {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB entries
    std::vector<uint8_t> data;
};

// The file image: 14-byte file header, 40-byte information header, palette, data.
inline std::vector<uint8_t> Build(const Bmp& bmp) {
    const size_t paletteBytes = bmp.palette.size() * 4;
    const size_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> out(offset, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<uint32_t>(offset + bmp.data.size()));
    PutU32(out, 10, static_cast<uint32_t>(offset));
    PutU32(out, 14, 40);
    PutU32(out, 18, static_cast<uint32_t>(bmp.width));
    PutU32(out, 22, static_cast<uint32_t>(bmp.height));
    PutU16(out, 26, 1);
    PutU16(out, 28, bmp.bitsPerPixel);
    PutU32(out, 30, bmp.compression);
    PutU32(out, 34, static_cast<uint32_t>(bmp.data.size()));
    PutU32(out, 46, static_cast<uint32_t>(bmp.palette.size()));
    for (size_t i = 0; i < bmp.palette.size(); ++i) {
        PutU32(out, 54 + 4 * i, bmp.palette[i]);
    }
    out.insert(out.end(), bmp.data.begin(), bmp.data.end());
    return out;
}

// A 24-bit bottom-up image from top-down 0x00RRGGBB pixels.
inline std::vector<uint8_t> Build24(int32_t width, int32_t height,
                                    const std::vector<uint32_t>& pixels) {
    Bmp bmp{width, height, 24, 0, {}, {}};
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    bmp.data.assign(rowBytes * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bmp.data.data() + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            row[3 * x] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    return Build(bmp);
}

// A width x height 24-bit image with every pixel `colour`.
inline std::vector<uint8_t> Solid24(int32_t width, int32_t height, uint32_t colour) {
    return Build24(width, height,
                   std::vector<uint32_t>(static_cast<size_t>(width) * height, colour));
}

}  // namespace testbmp
