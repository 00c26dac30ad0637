// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What a BMP fuzz input's header claims, read before any decoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/sprites/bmp_decoder.h"

namespace fuzz {

// Whether the header claims a picture of more than `most` pixels that the decoder may still
// make. A tiny run-length image can ask for 2048 x 2048 black pixels: filling (and drawing)
// 16 MiB per input would slow fuzzing manyfold for no other path through the code, so such
// inputs are skipped; larger claims still go to the decoder, which refuses them up front.
inline bool LargeButAllowed(const uint8_t* data, size_t size, int64_t most) {
    if (size < 26) {
        return false;
    }
    const auto field = [data](size_t at) {
        return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                    static_cast<uint32_t>(data[at + 3]) << 24);
    };
    const int64_t pixels = std::abs(int64_t{field(18)} * field(22));
    return pixels > most && pixels <= runtime::kMaxBitmapPixels;
}

}  // namespace fuzz
