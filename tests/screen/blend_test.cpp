// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's fast kernels against the plain reference: byte for byte the same rows from
// random pixels, taps and weights at every width around the vectors' lengths, and the same
// scaled pictures (and told rows) over the game's sizes, odd widths and 1-pixel rows, scaled
// whole and again after partial changes.
#include "runtime/screen/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/screen/scale.h"

namespace {

using runtime::BlendKernels;
using runtime::PixelRows;
using runtime::RowBand;

constexpr uint32_t kSentinel = 0xDEADBEEF;

std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count) {
    std::vector<uint32_t> pixels(count);
    for (uint32_t& pixel : pixels) {
        pixel = static_cast<uint32_t>(random());
    }
    return pixels;
}

// The kernels to check: every one this CPU runs but the reference (none on other CPUs).
std::vector<const BlendKernels*> FastKernels() {
    std::vector<const BlendKernels*> fast;
    for (const BlendKernels& kernels : runtime::BlendKernelsHere()) {
        if (kernels.stretch != runtime::PlainBlendKernels().stretch) {
            fast.push_back(&kernels);
        }
    }
    return fast;
}

TEST(BlendKernels, TheReferenceIsLastAndTheBytesAreItsRule) {
    const auto here = runtime::BlendKernelsHere();
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.back().stretch, runtime::PlainBlendKernels().stretch);
    // A spot check of the rule itself: 0 and 255 ends, the midpoint rounded up.
    const uint32_t a[1] = {0x00FF0080};
    const uint32_t b[1] = {0x0000FF81};
    uint32_t out[1] = {};
    runtime::PlainBlendKernels().blend(a, b, 128, out, 1);
    EXPECT_EQ(out[0], 0x00808081u);
}

struct Taps {
    std::vector<uint16_t> near, far;
    std::vector<uint8_t> weights;  // once per byte
};

// `width` columns' taps over `sourceWidth` pixels: anywhere at random, or running along the
// row a pixel or none at a time as an enlarging scaler's do (to its end, where they stay).
Taps MakeTaps(std::mt19937& random, size_t width, size_t sourceWidth, bool running) {
    Taps taps{std::vector<uint16_t>(width), std::vector<uint16_t>(width),
              std::vector<uint8_t>(width * 4)};
    size_t at = random() % 3;
    for (size_t x = 0; x < width; ++x) {
        at = std::min(sourceWidth - 1, at + random() % 2);
        taps.near[x] = static_cast<uint16_t>(running ? at : random() % sourceWidth);
        taps.far[x] = static_cast<uint16_t>(running ? std::min(sourceWidth - 1, at + 1)
                                                    : random() % sourceWidth);
        // The extremes often, anything between otherwise.
        const uint32_t pick = random() % 4;
        const auto w = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : random());
        std::fill_n(taps.weights.begin() + static_cast<ptrdiff_t>(x * 4), 4, w);
    }
    return taps;
}

TEST(BlendKernels, FastKernelsWriteTheReferenceRowsAndNothingPast) {
    std::mt19937 random(7);
    for (const BlendKernels* fast : FastKernels()) {
        for (size_t width = 0; width <= 41; ++width) {
            for (const bool running : {false, true}) {
                const std::string name = std::string(fast->name) + ", " + std::to_string(width) +
                                         (running ? " running" : " random");
                const size_t sourceWidth = running ? width / 2 + 9 : width + 3;
                const std::vector<uint32_t> source = RandomPixels(random, sourceWidth);
                const Taps made = MakeTaps(random, width, sourceWidth, running);
                const runtime::ColumnTaps taps{made.near.data(), made.far.data(),
                                               made.weights.data(), sourceWidth};
                std::vector<uint32_t> want(width + 1, kSentinel), got(width + 1, kSentinel);
                runtime::PlainBlendKernels().stretch(source.data(), taps, want.data(), width);
                fast->stretch(source.data(), taps, got.data(), width);
                EXPECT_EQ(got, want) << name << ": stretch";
            }
            const std::vector<uint32_t> a = RandomPixels(random, width);
            const std::vector<uint32_t> b = RandomPixels(random, width);
            std::vector<uint32_t> want(width + 1, kSentinel), got(width + 1, kSentinel);
            for (const uint32_t weight : {1u, 77u, 128u, 255u}) {
                runtime::PlainBlendKernels().blend(a.data(), b.data(), weight, want.data(), width);
                fast->blend(a.data(), b.data(), weight, got.data(), width);
                EXPECT_EQ(got, want) << fast->name << ", " << width << ": blend by " << weight;
            }
            // The hash, from an aligned start and from one pixel on.
            for (const size_t start : {size_t{0}, size_t{1}}) {
                if (start <= width) {
                    EXPECT_EQ(fast->hash(a.data() + start, width - start),
                              runtime::PlainBlendKernels().hash(a.data() + start, width - start))
                        << fast->name << ", " << width << " from " << start << ": hash";
                }
            }
        }
    }
}

// The hash tells a run of pixels from the same run with any one bit flipped, or with any two
// differing pixels swapped, at the widths a tile of the scaler has (32 pixels, or more for
// wide pictures, and what is left at a row's end).
TEST(BlendKernels, TheHashSeesEveryBitAndEverySwap) {
    std::mt19937 random(5);
    for (const size_t width : {1, 2, 3, 8, 9, 31, 32, 47}) {
        std::vector<uint32_t> pixels = RandomPixels(random, width);
        for (size_t k = 0; k < width; k += 3) {
            pixels[k] = 0;  // zero words, where a product alone would see nothing
        }
        for (const BlendKernels& kernels : runtime::BlendKernelsHere()) {
            const uint64_t hash = kernels.hash(pixels.data(), width);
            int32_t missed = 0;
            for (size_t x = 0; x < width; ++x) {
                for (int bit = 0; bit < 32; ++bit) {
                    pixels[x] ^= uint32_t{1} << bit;
                    missed += kernels.hash(pixels.data(), width) == hash ? 1 : 0;
                    pixels[x] ^= uint32_t{1} << bit;
                }
                for (size_t y = x + 1; y < width; ++y) {
                    if (pixels[x] != pixels[y]) {
                        std::swap(pixels[x], pixels[y]);
                        missed += kernels.hash(pixels.data(), width) == hash ? 1 : 0;
                        std::swap(pixels[x], pixels[y]);
                    }
                }
            }
            EXPECT_EQ(missed, 0) << kernels.name << ", " << width << " pixels";
            EXPECT_NE(kernels.hash(pixels.data(), width), kernels.hash(pixels.data(), width - 1))
                << kernels.name << ", " << width << " pixels: one fewer";
        }
    }
}

// A picture with `margin` sentinel pixels around it.
struct Picture {
    int32_t width, height, margin;
    std::vector<uint32_t> pixels;

    Picture(int32_t w, int32_t h, int32_t m)
        : width(w),
          height(h),
          margin(m),
          pixels(static_cast<size_t>(w + 2 * m) * (h + 2 * m), kSentinel) {}
    int32_t Stride() const { return width + 2 * margin; }
    uint32_t* Row(int32_t y) {
        return &pixels[static_cast<size_t>(y + margin) * Stride() + margin];
    }
    PixelRows Rows() { return PixelRows{Row(0), Stride() * 4, width, height}; }
};

struct SizeCase {
    int32_t fromW, fromH, toW, toH, factor;
};

// The game's pictures at 1280x720, 1920x1080, 2560x1440, 1366x768 and in an 800x600 window;
// odd widths, 1-pixel rows and columns, shrinking, and whole factors with and without a rest.
const SizeCase kSizes[] = {
    {800, 600, 960, 720, 1},  {800, 600, 1440, 1080, 1}, {800, 600, 1920, 1440, 2},
    {800, 600, 1024, 768, 1}, {800, 600, 800, 600, 1},   {800, 600, 1600, 1200, 2},
    {37, 11, 59, 17, 1},      {13, 7, 41, 23, 3},        {1, 9, 3, 20, 2},
    {21, 1, 47, 1, 1},        {1, 1, 9, 5, 1},           {53, 40, 31, 19, 1},
};

std::string NameOf(const BlendKernels& kernels, const SizeCase& size) {
    return std::string(kernels.name) + " " + std::to_string(size.fromW) + "x" +
           std::to_string(size.fromH) + " to " + std::to_string(size.toW) + "x" +
           std::to_string(size.toH) + " by " + std::to_string(size.factor);
}

// `from` scaled whole by the reference kernels, into a new target.
Picture Reference(Picture& from, const SizeCase& size) {
    runtime::UseBlendKernels(runtime::PlainBlendKernels());
    Picture want(size.toW, size.toH, 1);
    runtime::ScalePicture(from.Rows(), want.Rows(), size.factor);
    return want;
}

// Changes a few random rows of `from`: a run of up to ten rows and one pixel of another.
void ChangeSomeRows(std::mt19937& random, Picture& from) {
    const auto row = [&] { return static_cast<int32_t>(random() % from.height); };
    const int32_t first = row();
    const int32_t last = std::min(from.height - 1, first + 1 + static_cast<int32_t>(random() % 9));
    for (int32_t y = first; y <= last; ++y) {
        for (int32_t x = 0; x < from.width; ++x) {
            from.Row(y)[x] = static_cast<uint32_t>(random());
        }
    }
    from.Row(row())[random() % from.width] ^= 0x00010000;
}

int32_t RowsTold(const std::vector<RowBand>& bands) {
    int32_t rows = 0;
    for (const RowBand& band : bands) {
        rows += band.height;
    }
    return rows;
}

TEST(BlendKernels, FastKernelsScaleTheReferencePicturesWholeAndAfterChanges) {
    constexpr int32_t kRounds = 3;
    std::mt19937 random(11);
    for (const BlendKernels* fast : FastKernels()) {
        for (const SizeCase& size : kSizes) {
            const std::string name = NameOf(*fast, size);
            Picture from(size.fromW, size.fromH, 0);
            from.pixels = RandomPixels(random, from.pixels.size());

            // The fast kernels scale whole, then again into the kept target after each change;
            // each source and what the target held are kept for the reference after.
            runtime::UseBlendKernels(*fast);
            Picture got(size.toW, size.toH, 1);
            ASSERT_TRUE(runtime::ScalePicture(from.Rows(), got.Rows(), size.factor)) << name;
            std::vector<Picture> sources{from};
            std::vector<Picture> made{got};
            for (int32_t round = 0; round < kRounds; ++round) {
                ChangeSomeRows(random, from);
                const std::vector<RowBand> bands =
                    runtime::ScaleChangedRows(from.Rows(), got.Rows(), size.factor);
                ASSERT_FALSE(bands.empty()) << name << ": round " << round;
                if (size.fromH >= 600) {  // a few rows of many: only some are made again
                    EXPECT_LT(RowsTold(bands), size.toH) << name << ": round " << round;
                }
                sources.push_back(from);
                made.push_back(got);
            }
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_EQ(made[i].pixels, Reference(sources[i], size).pixels)
                    << name << ": after " << i << " changes";
            }
        }
    }
    runtime::UseBlendKernels(runtime::BlendKernelsHere().front());
}

}  // namespace
