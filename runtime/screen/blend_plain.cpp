// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's reference kernels in plain C++: whole blocks of 16 bytes through local arrays,
// so that -O2's vectoriser makes each block SIMD with nothing left over and no overlap to test
// for, on whatever CPU the build is for.
#include <algorithm>
#include <cstring>

#include "runtime/screen/blend.h"

namespace runtime {
namespace {

constexpr size_t kBlockBytes = 16;

// One byte blended `w` 256ths of the way from a to b, rounded. The sum fits in 16 bits, which
// lets the vectoriser work on eight or sixteen of them at once.
inline uint8_t BlendByte(uint32_t a, uint32_t b, uint32_t w) {
    return static_cast<uint8_t>(static_cast<uint16_t>(a * (256 - w) + b * w + 128) >> 8);
}

// `count` bytes of a and b blended by weightAt(i) into out: whole blocks, then the rest.
template <typename WeightAt>
void BlendBytes(const uint8_t* a, const uint8_t* b, WeightAt weightAt, uint8_t* out, size_t count) {
    size_t i = 0;
    for (; i + kBlockBytes <= count; i += kBlockBytes) {
        uint8_t block[kBlockBytes];
        for (size_t k = 0; k < kBlockBytes; ++k) {
            block[k] = BlendByte(a[i + k], b[i + k], weightAt(i + k));
        }
        std::memcpy(out + i, block, kBlockBytes);
    }
    for (; i < count; ++i) {
        out[i] = BlendByte(a[i], b[i], weightAt(i));
    }
}

const uint8_t* Bytes(const uint32_t* pixels) { return reinterpret_cast<const uint8_t*>(pixels); }

// Each run of columns' near and far pixels are picked into local arrays, then blended as one.
void Stretch(const uint32_t* source, const ColumnTaps& taps, uint32_t* out, size_t width) {
    constexpr size_t kRun = 64;
    for (size_t x = 0; x < width; x += kRun) {
        const size_t count = std::min(kRun, width - x);
        uint32_t near[kRun];
        uint32_t far[kRun];
        for (size_t k = 0; k < count; ++k) {
            near[k] = source[taps.near[x + k]];
            far[k] = source[taps.far[x + k]];
        }
        const uint8_t* weights = taps.byteWeights + x * 4;
        BlendBytes(
            Bytes(near), Bytes(far), [weights](size_t i) { return weights[i]; },
            reinterpret_cast<uint8_t*>(out + x), count * 4);
    }
}

void Blend(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, size_t width) {
    BlendBytes(
        Bytes(a), Bytes(b), [weight](size_t) { return weight; }, reinterpret_cast<uint8_t*>(out),
        width * 4);
}

uint64_t Hash(const uint32_t* pixels, size_t count) {
    uint64_t lanes[4] = {kHashLaneStart[0], kHashLaneStart[1], kHashLaneStart[2],
                         kHashLaneStart[3]};
    return FinishHash(lanes, pixels, count, 0);
}

uint64_t RotateLeft(uint64_t value, int bits) { return value << bits | value >> (64 - bits); }

}  // namespace

uint64_t FinishHash(uint64_t lanes[4], const uint32_t* pixels, size_t count, size_t from) {
    for (size_t i = from; 2 * i < count; ++i) {
        uint64_t w = pixels[2 * i];
        if (2 * i + 1 < count) {
            w |= uint64_t{pixels[2 * i + 1]} << 32;
        }
        HashWord(lanes, w, i);
    }
    // Only ever compared for equality, so no avalanche after: a bijection would find no
    // more differences.
    return count * kHashKeyStep ^ lanes[0] ^ RotateLeft(lanes[1], 17) ^ RotateLeft(lanes[2], 31) ^
           RotateLeft(lanes[3], 47);
}

const BlendKernels& PlainBlendKernels() {
    static constexpr BlendKernels kPlain{"plain", Stretch, Blend, Hash};
    return kPlain;
}

}  // namespace runtime
