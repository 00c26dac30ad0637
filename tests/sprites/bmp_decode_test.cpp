// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// SpriteFromBitmap and the decoder under it: every supported depth, bottom-up and top-down,
// decodes to the right pixels, straight into rows that may be padded (the padding untouched);
// corrupt or truncated images give 0 and an empty slot without reading outside the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/sprites/bmp_decoder.h"
#include "runtime/sprites/sprites.h"
#include "tests/sprites/pixels.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/padded_rows.h"

namespace {

using runtime::SpriteFromBitmap;
using runtime::SpriteHeight;
using runtime::SpriteSurface;
using runtime::SpriteWidth;
using testbmp::Bmp;
using testbmp::Build;
using testbmp::PutU32;

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kP0 = 0x010101;
constexpr uint32_t kP1 = 0x110000;
constexpr uint32_t kP2 = 0x002200;
constexpr uint32_t kP3 = 0x000033;
const std::vector<uint32_t> kPalette4 = {kP0, kP1, kP2, kP3};

// An 8-bit run-length image of 4 x 3 pixels with the four-colour palette.
Bytes Rle8(int32_t height, const Bytes& data) { return Build({4, height, 8, 1, kPalette4, data}); }

struct DecodeCase {
    std::string name;
    Bytes file;
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;  // top row first, as XRGB8888
};

std::vector<DecodeCase> DecodeCases() {
    Bytes topDown = Build({2, -2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}});
    return {
        // Bottom row first in the file; the palette (red, blue) is ignored: 0 black, 1 white.
        {"OneBitIsBlackAndWhite",
         Build({3, 2, 1, 0, {0xFF0000, 0x0000FF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}}),
         3,
         2,
         {0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF}},
        {"FourBitThroughPalette",
         Build({3, 2, 4, 0, {kP0, kP1, kP2}, {0x12, 0x00, 0, 0, 0x21, 0x10, 0, 0}}),
         3,
         2,
         {kP2, kP1, kP1, kP1, kP2, kP0}},
        {"EightBitThroughPalette",
         Build({2, 2, 8, 0, kPalette4, {0, 1, 0, 0, 2, 3, 0, 0}}),
         2,
         2,
         {kP2, kP3, kP0, kP1}},
        // Run, odd literal with padding, end of line, a move that skips a line, run, end.
        {"EightBitRunLength",
         Rle8(3, {1, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1}),
         4,
         3,
         {0, kP3, kP3, 0, 0, 0, 0, 0, kP1, kP2, kP3, kP2}},
        // 5-5-5 channels each shifted up by 3; the top bit is ignored.
        {"SixteenBitFiveFiveFive",
         Build({2, 2, 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0xFF}}),
         2,
         2,
         {0x0000F8, 0xF8F8F8, 0xF80000, 0x00F800}},
        {"TwentyFourBit",
         testbmp::Build24(2, 2, {0x010203, 0x040506, 0x070809, 0x0A0B0C}),
         2,
         2,
         {0x010203, 0x040506, 0x070809, 0x0A0B0C}},
        {"ThirtyTwoBitDropsFourthByte",
         Build({2, 1, 32, 0, {}, {0x33, 0x22, 0x11, 0xEE, 0x01, 0x00, 0x00, 0xFF}}),
         2,
         1,
         {0x112233, 0x000001}},
        // A negative height stores the rows top first; such images are accepted.
        {"TopDownTwentyFourBit", topDown, 2, 2, {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
        // The last row may leave out its padding.
        {"LastRowUnpadded", Build({1, 1, 24, 0, {}, {0x30, 0x20, 0x10}}), 1, 1, {0x102030}},
    };
}

uint32_t ReadU32(const Bytes& f, size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

// The same picture stored the other way up: the file's rows in the opposite order under the
// opposite sign of height. Only uncompressed files of whole padded rows have such a twin.
bool Flipped(const DecodeCase& c, DecodeCase& out) {
    const size_t offset = ReadU32(c.file, 10);
    const int32_t fileHeight = static_cast<int32_t>(ReadU32(c.file, 22));
    const size_t bits = size_t{c.file[28]} * static_cast<size_t>(c.width);
    const size_t rowBytes = (bits + 31) / 32 * 4;
    if (ReadU32(c.file, 30) != 0 || c.file.size() - offset != rowBytes * c.height) {
        return false;
    }
    out = c;
    out.name = c.name + (fileHeight < 0 ? "BottomUp" : "TopDown");
    PutU32(out.file, 22, static_cast<uint32_t>(-fileHeight));
    for (int32_t r = 0; r < c.height; ++r) {
        const auto from = c.file.begin() + static_cast<ptrdiff_t>(offset + rowBytes * r);
        std::copy(
            from, from + static_cast<ptrdiff_t>(rowBytes),
            out.file.begin() + static_cast<ptrdiff_t>(offset + rowBytes * (c.height - 1 - r)));
    }
    return true;
}

std::vector<DecodeCase> FlippedCases() {
    std::vector<DecodeCase> flipped;
    for (const DecodeCase& c : DecodeCases()) {
        DecodeCase twin;
        if (Flipped(c, twin)) {
            flipped.push_back(twin);
        }
    }
    return flipped;
}

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesPixelsTopDown) {
    const DecodeCase& c = GetParam();
    ASSERT_NE(SpriteFromBitmap(3, c.file.data(), c.file.size(), 4), 0);
    ASSERT_EQ(SpriteWidth(3), c.width);
    ASSERT_EQ(SpriteHeight(3), c.height);
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            EXPECT_EQ(testpix::Sprite(3, x, y) & 0xFFFFFF,
                      c.pixels[static_cast<size_t>(y) * c.width + x])
                << "pixel " << x << "," << y;
        }
    }
}

TEST_P(DecodeTest, DecodesIntoPaddedRowsAndLeavesThePadding) {
    const DecodeCase& c = GetParam();
    testbmp::PaddedRows rows;
    ASSERT_TRUE(runtime::DecodeBmp(c.file.data(), c.file.size(),
                                   [&rows](int32_t w, int32_t h) { return rows.Make(w, h); }));
    ASSERT_EQ(rows.asked, 1);
    ASSERT_EQ(rows.width, c.width);
    ASSERT_EQ(rows.height, c.height);
    for (int32_t y = 0; y < c.height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            EXPECT_EQ(rows.At(x, y), c.pixels[static_cast<size_t>(y) * c.width + x])
                << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(rows.FirstRowWithoutGuard(), -1);
}

INSTANTIATE_TEST_SUITE_P(Depths, DecodeTest, testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(OtherWayUp, DecodeTest, testing::ValuesIn(FlippedCases()),
                         [](const auto& info) { return info.param.name; });

// A target the decoder cannot fill whole rows of aligned pixels into fails the decoding.
struct TargetCase {
    std::string name;
    size_t rowsOffset;  // from an aligned buffer
    size_t pitch;
    bool given;
};

void PrintTo(const TargetCase& t, std::ostream* os) { *os << t.name; }

class UnusableTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(UnusableTargetTest, FailsTheDecoding) {
    const TargetCase& t = GetParam();
    const Bytes file = testbmp::Solid24(3, 2, 0x123456);
    std::vector<uint32_t> buffer(64, 0);
    uint8_t* rows = t.given ? reinterpret_cast<uint8_t*>(buffer.data()) + t.rowsOffset : nullptr;
    EXPECT_FALSE(runtime::DecodeBmp(file.data(), file.size(), [&](int32_t, int32_t) {
        return runtime::PixelTarget{rows, t.pitch};
    }));
}

INSTANTIATE_TEST_SUITE_P(Targets, UnusableTargetTest,
                         testing::Values(TargetCase{"NoRows", 0, 12, false},
                                         TargetCase{"PitchShorterThanARow", 0, 8, true},
                                         TargetCase{"PitchNotWholePixels", 0, 14, true},
                                         TargetCase{"RowsNotAligned", 1, 12, true}),
                         [](const auto& info) { return info.param.name; });

// A good 4 x 4 24-bit file with one change made to it.
Bytes Changed24(const std::function<void(Bytes&)>& change) {
    Bytes f = testbmp::Solid24(4, 4, 0x123456);
    change(f);
    return f;
}

Bytes WithSize(int32_t width, int32_t height) {
    return Changed24([=](Bytes& f) {
        PutU32(f, 18, static_cast<uint32_t>(width));
        PutU32(f, 22, static_cast<uint32_t>(height));
    });
}

struct CorruptCase {
    std::string name;
    Bytes file;
};

std::vector<CorruptCase> CorruptCases() {
    const Bytes good = testbmp::Solid24(4, 4, 0x123456);
    Bytes eightBitPalette2 = Build({2, 2, 8, 0, {kP0, kP1}, {0, 1, 0, 0, 5, 0, 0, 0}});
    Bytes fourBitPalette2 = Build({2, 1, 4, 0, {kP0, kP1}, {0x13, 0, 0, 0}});
    Bytes paletteTooLong = Build({2, 2, 8, 0, kPalette4, {0, 1, 0, 0, 2, 3, 0, 0}});
    PutU32(paletteTooLong, 46, 300);
    Bytes paletteLies = Build({2, 2, 8, 0, kPalette4, {0, 1, 0, 0, 2, 3, 0, 0}});
    PutU32(paletteLies, 46, 255);
    return {
        {"Empty", {}},
        {"NotBM", Changed24([](Bytes& f) { f[0] = 'X'; })},
        {"HeaderCutShort", Bytes(good.begin(), good.begin() + 30)},
        {"InfoSizePastEnd", Changed24([](Bytes& f) { PutU32(f, 14, 0x7FFFFFFF); })},
        {"InfoSizeTooSmall", Changed24([](Bytes& f) { PutU32(f, 14, 12); })},
        {"WidthZero", WithSize(0, 4)},
        {"WidthNegative", WithSize(-4, 4)},
        {"WidthHuge", WithSize(16385, 4)},
        {"WidthLiesAboutData", WithSize(400, 4)},
        {"HeightZero", WithSize(4, 0)},
        {"HeightHuge", WithSize(4, 100000)},
        {"HeightMostNegative", WithSize(4, INT_MIN)},
        {"TooManyPixels", Build({2049, 2048, 8, 1, kPalette4, {0, 1}})},
        {"DataOffsetPastEnd", Changed24([](Bytes& f) { PutU32(f, 10, f.size() + 10); })},
        {"DataOffsetLeavesTooLittle", Changed24([](Bytes& f) { PutU32(f, 10, f.size() - 10); })},
        {"PixelDataTruncated", Changed24([](Bytes& f) { f.resize(f.size() - 5); })},
        {"DepthTwo", Changed24([](Bytes& f) { f[28] = 2; })},
        {"DepthZero", Changed24([](Bytes& f) { f[28] = 0; })},
        {"BitFields", Changed24([](Bytes& f) { f[30] = 3; })},
        {"RunLengthOnTwentyFourBit", Changed24([](Bytes& f) { f[30] = 1; })},
        {"FourBitRunLength", Build({2, 1, 4, 2, {kP0, kP1}, {2, 0x11, 0, 1}})},
        {"EightBitIndexPastPalette", eightBitPalette2},
        {"FourBitIndexPastPalette", fourBitPalette2},
        {"PaletteLongerThanDepthAllows", paletteTooLong},
        {"PalettePastEnd", paletteLies},
        {"RunPastRow", Rle8(3, {5, 1, 0, 1})},
        {"LiteralPastRow", Rle8(3, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"RunAfterMoveToRowEnd", Rle8(3, {0, 2, 4, 0, 1, 1, 0, 1})},
        {"MovePastRow", Rle8(3, {0, 2, 9, 0, 0, 1})},
        {"MovePastImage", Rle8(3, {0, 2, 0, 5, 0, 1})},
        {"LinesPastImage", Rle8(3, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1})},
        {"RunLengthWithoutEnd", Rle8(3, {1, 1})},
        {"RunLengthOddByteAtEnd", Rle8(3, {1, 1, 0})},
        {"LiteralTruncated", Rle8(3, {0, 4, 1, 1})},
        {"MoveTruncated", Rle8(3, {0, 2, 1})},
        {"RunIndexPastPalette", Rle8(3, {1, 7, 0, 1})},
        {"LiteralIndexPastPalette", Rle8(3, {0, 3, 1, 9, 1, 0, 0, 1})},
        {"RunLengthTopDown", Rle8(-3, {1, 1, 0, 1})},
    };
}

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptTest, FailsAndLeavesSlotEmpty) {
    const Bytes good = testbmp::Solid24(2, 2, 0x445566);
    ASSERT_NE(SpriteFromBitmap(9, good.data(), good.size()), 0);
    const Bytes& file = GetParam().file;
    // A copy of exactly the claimed length, so that AddressSanitizer sees any read past it.
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() + 1]);
    std::copy(file.begin(), file.end(), exact.get());
    EXPECT_EQ(SpriteFromBitmap(9, file.empty() ? nullptr : exact.get(), file.size()), 0);
    EXPECT_EQ(SpriteWidth(9), 0);
    EXPECT_EQ(SpriteSurface(9), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BadImages, CorruptTest, testing::ValuesIn(CorruptCases()),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeSize, AcceptsUpToTheLargestPicture) {
    const Bytes largest = Build({2048, 2048, 8, 1, kPalette4, {0, 1}});
    EXPECT_NE(SpriteFromBitmap(1, largest.data(), largest.size()), 0);
    EXPECT_EQ(SpriteWidth(1), 2048);
}

TEST(DecodeLength, ImageLongerThanTheGivenLengthFails) {
    const Bytes good = testbmp::Solid24(4, 4, 0x123456);
    EXPECT_EQ(SpriteFromBitmap(1, good.data(), good.size() - 1), 0);
    EXPECT_NE(SpriteFromBitmap(1, good.data(), good.size()), 0);
}

}  // namespace
