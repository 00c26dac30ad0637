// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Rows for the BMP decoder to decode into, in the decoder test and its fuzz target: black
// pixels, each row followed by guard bytes that a decoding must leave as they are.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/sprites/bmp_decoder.h"

namespace testbmp {

struct PaddedRows {
    static constexpr size_t kPaddingBytes = 12;
    static constexpr uint8_t kGuard = 0xA5;

    int32_t width = 0;
    int32_t height = 0;
    int32_t asked = 0;  // how often the decoder asked for a target
    size_t pitch = 0;
    std::vector<uint8_t> bytes;

    runtime::PixelTarget Make(int32_t w, int32_t h) {
        ++asked;
        width = w;
        height = h;
        pitch = 4 * static_cast<size_t>(w) + kPaddingBytes;
        bytes.assign(pitch * static_cast<size_t>(h), kGuard);
        for (int32_t y = 0; y < h; ++y) {
            std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(pitch * y), 4 * w, 0);
        }
        return runtime::PixelTarget{bytes.data(), pitch};
    }

    uint32_t At(int32_t x, int32_t y) const {
        const uint8_t* p = bytes.data() + pitch * y + 4 * static_cast<size_t>(x);
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    }

    // The first row whose guard bytes were written over, or -1.
    int32_t FirstRowWithoutGuard() const {
        for (int32_t y = 0; y < height; ++y) {
            const auto padding = bytes.begin() + static_cast<ptrdiff_t>(pitch * (y + 1));
            if (std::any_of(padding - kPaddingBytes, padding,
                            [](uint8_t b) { return b != kGuard; })) {
                return y;
            }
        }
        return -1;
    }
};

}  // namespace testbmp
