// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's kernels in SSE2 (every x86-64 CPU) and AVX2 (chosen at run time where the CPU
// has it; the build itself needs neither more than SSE2). Each byte is blended in a 16-bit
// lane as a * 256 + (b - a) * w + 128, shifted down by 8: the same sum as the reference,
// which never leaves 16 bits, so the wrapping arithmetic of the lanes gives the same bytes.
// Columns left over after whole vectors go through the reference.
#include <immintrin.h>

#include "runtime/screen/blend.h"

namespace runtime {
namespace {

// ---- SSE2: four pixels at a time ----

// Two pixels' bytes (in 16-bit lanes) blended by two pixels' weights (the same lanes).
inline __m128i BlendLanes(__m128i a, __m128i b, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(a, 8), _mm_set1_epi16(128)),
                                      _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
    return _mm_srli_epi16(sum, 8);
}

// Four pixels of a and b blended, each byte by its own weight in `w`.
inline __m128i BlendFour(__m128i a, __m128i b, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = BlendLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                   _mm_unpacklo_epi8(w, zero));
    const __m128i high = BlendLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                    _mm_unpackhi_epi8(w, zero));
    return _mm_packus_epi16(low, high);
}

// Pixels index[0 .. 3] of `source`.
inline __m128i PickFour(const uint32_t* source, const uint16_t* index) {
    return _mm_setr_epi32(static_cast<int>(source[index[0]]), static_cast<int>(source[index[1]]),
                          static_cast<int>(source[index[2]]), static_cast<int>(source[index[3]]));
}

// The taps of the columns from `x` on, for the kernel that finishes a row.
ColumnTaps From(const ColumnTaps& taps, size_t x) {
    return {taps.near + x, taps.far + x, taps.byteWeights + x * 4, taps.sourceWidth};
}

void StretchSse2(const uint32_t* source, const ColumnTaps& taps, uint32_t* out, size_t width) {
    size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i w =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps.byteWeights + x * 4));
        const __m128i pixels =
            BlendFour(PickFour(source, taps.near + x), PickFour(source, taps.far + x), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
    }
    PlainBlendKernels().stretch(source, From(taps, x), out + x, width - x);
}

void BlendSse2(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, size_t width) {
    const __m128i w = _mm_set1_epi8(static_cast<char>(weight));
    size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels =
            BlendFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
    }
    PlainBlendKernels().blend(a + x, b + x, weight, out + x, width - x);
}

// The keys of words 0 .. 3.
constexpr uint64_t kFirstKeys[4] = {kHashKeyStart, kHashKeyStart + kHashKeyStep,
                                    kHashKeyStart + 2 * kHashKeyStep,
                                    kHashKeyStart + 3 * kHashKeyStep};

// Two words `w` taken into two lanes `sum` by the rule, their keys `key` stepped on.
inline void HashTwo(__m128i& sum, __m128i& key, __m128i w, __m128i step) {
    const __m128i v = _mm_xor_si128(w, key);
    sum = _mm_add_epi64(sum, _mm_mul_epu32(v, _mm_srli_epi64(v, 32)));
    sum = _mm_add_epi64(sum, _mm_shuffle_epi32(w, 0x4E));  // lane ^ 1 takes w
    key = _mm_add_epi64(key, step);
}

// The hash of `count` pixels: four words at a time in two registers of two lanes each, the
// rest by the rule itself.
uint64_t HashSse2(const uint32_t* pixels, size_t count) {
    alignas(16) uint64_t lanes[4] = {kHashLaneStart[0], kHashLaneStart[1], kHashLaneStart[2],
                                     kHashLaneStart[3]};
    __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 2));
    __m128i keyLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstKeys));
    __m128i keyHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstKeys + 2));
    const __m128i step = _mm_set1_epi64x(static_cast<int64_t>(4 * kHashKeyStep));
    size_t i = 0;
    for (; 2 * (i + 4) <= count; i += 4) {
        const auto* words = reinterpret_cast<const __m128i*>(pixels + 2 * i);
        HashTwo(low, keyLow, _mm_loadu_si128(words), step);
        HashTwo(high, keyHigh, _mm_loadu_si128(words + 1), step);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 2), high);
    return FinishHash(lanes, pixels, count, i);
}

// ---- AVX2: eight pixels at a time ----

#define VEXMOOR_AVX2 __attribute__((target("avx2")))

// Four pixels' bytes (in 16-bit lanes) blended by their weights (the same lanes).
VEXMOOR_AVX2 inline __m256i BlendLanes8(__m256i a, __m256i b, __m256i w) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_set1_epi16(128)),
                         _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(sum, 8);
}

// The bytes of pixels 0 .. 3, or 4 .. 7, of `v` in 16-bit lanes.
VEXMOOR_AVX2 inline __m256i WidenLow(__m256i v) {
    return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v));
}
VEXMOOR_AVX2 inline __m256i WidenHigh(__m256i v) {
    return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1));
}

// Eight pixels of a and b blended, each byte by its own weight in `w`.
VEXMOOR_AVX2 inline __m256i BlendEight(__m256i a, __m256i b, __m256i w) {
    const __m256i first = BlendLanes8(WidenLow(a), WidenLow(b), WidenLow(w));
    const __m256i second = BlendLanes8(WidenHigh(a), WidenHigh(b), WidenHigh(w));
    // The pack works within each 128-bit half: pixels 0 1 4 5 2 3 6 7, put back in order.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
}

// Eight pixels of `source`, those of `index`: where they all lie within eight pixels from the
// first one's, one load and a permute; otherwise (or where those eight would pass the row's
// end) a gather.
VEXMOOR_AVX2 inline __m256i PickEight(const uint32_t* source, size_t sourceWidth,
                                      const uint16_t* index) {
    const __m256i wanted =
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(index)));
    const size_t first = index[0];
    const __m256i offsets = _mm256_sub_epi32(wanted, _mm256_set1_epi32(static_cast<int>(first)));
    if (first + 8 <= sourceWidth && _mm256_testz_si256(offsets, _mm256_set1_epi32(~7)) != 0) {
        const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + first));
        return _mm256_permutevar8x32_epi32(run, offsets);
    }
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(source), wanted, 4);
}

VEXMOOR_AVX2 void StretchAvx2(const uint32_t* source, const ColumnTaps& taps, uint32_t* out,
                              size_t width) {
    size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i w =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps.byteWeights + x * 4));
        const __m256i pixels = BlendEight(PickEight(source, taps.sourceWidth, taps.near + x),
                                          PickEight(source, taps.sourceWidth, taps.far + x), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    }
    StretchSse2(source, From(taps, x), out + x, width - x);
}

VEXMOOR_AVX2 void BlendAvx2(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out,
                            size_t width) {
    const __m256i w = _mm256_set1_epi8(static_cast<char>(weight));
    size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels =
            BlendEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x)), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    }
    BlendSse2(a + x, b + x, weight, out + x, width - x);
}

VEXMOOR_AVX2 uint64_t HashAvx2(const uint32_t* pixels, size_t count) {
    __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kHashLaneStart));
    __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirstKeys));
    const __m256i step = _mm256_set1_epi64x(static_cast<int64_t>(4 * kHashKeyStep));
    size_t i = 0;
    for (; 2 * (i + 4) <= count; i += 4) {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 2 * i));
        const __m256i v = _mm256_xor_si256(w, key);
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(v, _mm256_srli_epi64(v, 32)));
        sum = _mm256_add_epi64(sum, _mm256_shuffle_epi32(w, 0x4E));  // lane ^ 1 takes w
        key = _mm256_add_epi64(key, step);
    }
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sum);
    return FinishHash(lanes, pixels, count, i);
}

#undef VEXMOOR_AVX2

}  // namespace

std::span<const BlendKernels> BlendKernelsHere() {
    static const BlendKernels all[] = {
        {"avx2", StretchAvx2, BlendAvx2, HashAvx2},
        {"sse2", StretchSse2, BlendSse2, HashSse2},
        PlainBlendKernels(),
    };
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    const std::span<const BlendKernels> kernels(all);
    return avx2 ? kernels : kernels.subspan(1);
}

}  // namespace runtime
