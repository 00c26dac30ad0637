// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// MPEG-1 layer III frames made in the test: 128 kbit/s, 44100 Hz, stereo, 417 bytes each,
// silent (side information and main data all zero) unless a test sets bits of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpeg_test {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFrameBytes = 417;
constexpr uint8_t kHeader[4] = {0xFF, 0xFB, 0x90, 0x00};

// Side information bit offsets (from the end of the header) of granule 0, channel 0.
constexpr size_t kMainDataBeginBit = 0;     // 9 bits
constexpr size_t kPart23LengthBit = 20;     // 12 bits
constexpr size_t kBigValuesBit = 32;        // 9 bits
constexpr size_t kWindowSwitchingBit = 53;  // 1 bit, then the 2-bit block type

inline Bytes SilentFrames(size_t count) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        out.insert(out.end(), kHeader, kHeader + 4);
        out.resize(out.size() + kFrameBytes - 4, 0);
    }
    return out;
}

// Sets `count` bits at side information bit `bit` of the frame starting at `frame`.
inline void PutBits(Bytes* bytes, size_t frame, size_t bit, size_t count, uint32_t value) {
    for (size_t i = 0; i < count; ++i) {
        const size_t at = (frame + 4) * 8 + bit + i;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (at % 8));
        const bool set = ((value >> (count - 1 - i)) & 1) != 0;
        (*bytes)[at / 8] =
            static_cast<uint8_t>(set ? (*bytes)[at / 8] | mask : (*bytes)[at / 8] & ~mask);
    }
}

}  // namespace mpeg_test
