// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The sprite table, clipped and keyed drawing, screen grabs and the contact test, on the
// 800 x 600 back buffer of a screen opened under the dummy video driver.
#include "runtime/sprites/sprites.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites_testing.h"
#include "tests/sprites/pixels.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace runtime;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kGrey = 0x808080;  // ClearFrame colour and pixel alike

// Pixel (x, y) of the 90 x 90 test picture: never black, distinct per column and row.
uint32_t Picture(int32_t x, int32_t y) { return 0x010000 * (x + 1) + 0x000100 * (y + 1) + 7; }

Bytes PictureBmp(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(Picture(x, y));
        }
    }
    return testbmp::Build24(width, height, pixels);
}

int32_t Make(int32_t number, const Bytes& file, int32_t mode = 0) {
    return SpriteFromBitmap(number, file.data(), file.size(), mode);
}

// A sprite with only the listed pixels opaque (white), the rest KeyColour.
int32_t MakeDots(int32_t number, int32_t width, int32_t height,
                 const std::vector<std::pair<int32_t, int32_t>>& dots) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (const auto& [x, y] : dots) {
        pixels[static_cast<size_t>(y) * width + x] = 0xFFFFFF;
    }
    return Make(number, testbmp::Build24(width, height, pixels));
}

class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(PrepareSprites(), 0);
        ASSERT_EQ(OpenGameScreen(800, 600, 32, "t"), 1);
    }
    void TearDown() override { CloseGameScreen(); }
};

TEST(SpriteTable, GrowsToNumberPlus64AndRefusesNegativeNumbers) {
    ASSERT_NE(PrepareSprites(), 0);
    EXPECT_EQ(SpriteTableSize(), 64);
    const Bytes file = testbmp::Solid24(2, 2, 0x010203);
    EXPECT_NE(Make(63, file), 0);
    EXPECT_EQ(SpriteTableSize(), 64);
    EXPECT_NE(Make(64, file), 0);
    EXPECT_EQ(SpriteTableSize(), 128);
    EXPECT_NE(Make(200, file), 0);
    EXPECT_EQ(SpriteTableSize(), 264);
    EXPECT_EQ(SpriteWidth(63), 2);
    EXPECT_EQ(SpriteWidth(150), 0);  // new records are empty
    EXPECT_EQ(Make(-1, file), 0);
    EXPECT_EQ(SpriteTableSize(), 264);
}

TEST(SpriteTable, ReuseFreesTheOldSprite) {
    ASSERT_NE(PrepareSprites(), 0);
    ASSERT_NE(Make(5, testbmp::Solid24(4, 3, 0x010203)), 0);
    SDL_Surface* old = SpriteSurface(5);
    ++old->refcount;  // keep it alive to see the sprite let go of it
    ASSERT_NE(Make(5, testbmp::Solid24(7, 2, 0x040506)), 0);
    EXPECT_EQ(old->refcount, 1);
    SDL_FreeSurface(old);
    EXPECT_EQ(SpriteWidth(5), 7);
    EXPECT_EQ(SpriteHeight(5), 2);
}

TEST(SpriteTable, SpritesMadeWithoutAScreenLastUntilAScreenCloses) {
    ASSERT_NE(PrepareSprites(), 0);
    CloseGameScreen();
    ASSERT_NE(Make(1, testbmp::Solid24(3, 3, 0x0A0B0C)), 0);
    EXPECT_EQ(SpriteWidth(1), 3);
    DrawSprite(1, 0, 0);  // nothing to draw on: does nothing
    ASSERT_EQ(OpenGameScreen(800, 600, 32, "t"), 1);
    EXPECT_EQ(SpriteWidth(1), 3);
    ASSERT_EQ(OpenGameScreen(800, 600, 32, "t"), 1);  // closes the first screen
    EXPECT_EQ(SpriteWidth(1), 0);
    ASSERT_NE(Make(1, testbmp::Solid24(3, 3, 0x0A0B0C)), 0);
    CloseGameScreen();
    EXPECT_EQ(SpriteWidth(1), 0);
}

struct ClipCase {
    std::string name;
    int32_t x, y;
    int32_t drawn;             // pixels changed
    int32_t screenX, screenY;  // a pixel that must show ...
    int32_t spriteX, spriteY;  // ... this pixel of the sprite
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClipTest : public ScreenTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, DrawsOnlyThePartOnScreen) {
    const ClipCase& c = GetParam();
    ASSERT_NE(Make(2, PictureBmp(90, 90)), 0);
    for (const bool keyed : {false, true}) {
        ClearFrame(0);
        keyed ? DrawSpriteKeyed(2, c.x, c.y) : DrawSprite(2, c.x, c.y);
        EXPECT_EQ(testpix::CountScreenNot(0), c.drawn) << (keyed ? "keyed" : "opaque");
        if (c.drawn > 0) {
            EXPECT_EQ(testpix::Screen(c.screenX, c.screenY), Picture(c.spriteX, c.spriteY));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ClipTest,
                         testing::Values(ClipCase{"Inside", 100, 50, 8100, 100, 50, 0, 0},
                                         ClipCase{"RightEdgeOutside", 800, 0, 0, 0, 0, 0, 0},
                                         ClipCase{"RightEdgeOneColumn", 799, 10, 90, 799, 10, 0, 0},
                                         ClipCase{"RightEdgeFlush", 710, 0, 8100, 799, 89, 89, 89},
                                         ClipCase{"LeftEdgeLastColumn", -89, 10, 90, 0, 99, 89, 89},
                                         ClipCase{"LeftEdgeOutside", -90, 10, 0, 0, 0, 0, 0},
                                         ClipCase{"BottomEdgeOutside", 0, 600, 0, 0, 0, 0, 0},
                                         ClipCase{"BottomEdgeOneRow", 10, 599, 90, 10, 599, 0, 0},
                                         ClipCase{"TopEdgeLastRow", 10, -89, 90, 99, 0, 89, 89},
                                         ClipCase{"TopEdgeOutside", 10, -90, 0, 0, 0, 0, 0},
                                         ClipCase{"Corner", -80, -85, 50, 0, 0, 80, 85},
                                         ClipCase{"FarAway", INT_MAX, INT_MIN, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScreenTest, KeyedDrawLeavesOnlyPureBlackSeeThrough) {
    const Bytes file = testbmp::Build24(2, 1, {0x000000, 0x000001});
    ASSERT_NE(Make(4, file), 0);
    ClearFrame(static_cast<int32_t>(kGrey));
    DrawSpriteKeyed(4, 10, 10);
    EXPECT_EQ(testpix::Screen(10, 10), kGrey);
    EXPECT_EQ(testpix::Screen(11, 10), 0x000001u);
    DrawSprite(4, 10, 20);
    EXPECT_EQ(testpix::Screen(10, 20), 0u);
    EXPECT_EQ(testpix::Screen(11, 20), 0x000001u);
}

// A sprite made ahead is the one SpriteFromBitmap makes itself: its pixels, its see-through
// black for keyed draws and contact, the mode of the call that takes it. Only the very same
// bytes take it; a corrupt image made ahead still fails and empties the slot.
TEST_F(ScreenTest, SpriteMadeAheadIsTheSameSprite) {
    std::vector<uint32_t> pixels(30 * 20, 0);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 5; x < 30; ++x) {
            pixels[static_cast<size_t>(y) * 30 + x] = Picture(x, y);
        }
    }
    const Bytes file = testbmp::Build24(30, 20, pixels);
    ASSERT_NE(Make(3, testbmp::Solid24(1, 1, 0x010101)), 0);  // one opaque pixel
    SpriteFromBitmapAhead(file.data(), file.size());
    // Shorter data at the same address is another image (here a truncated one).
    EXPECT_EQ(SpriteFromBitmap(2, file.data(), file.size() - 40), 0);
    ASSERT_NE(Make(2, file), 0);
    ASSERT_EQ(SpriteWidth(2), 30);
    ASSERT_EQ(SpriteHeight(2), 20);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(testpix::Sprite(2, x, y), pixels[static_cast<size_t>(y) * 30 + x]);
        }
    }
    ClearFrame(static_cast<int32_t>(kGrey));
    DrawSpriteKeyed(2, 0, 0);
    EXPECT_EQ(testpix::Screen(4, 0), kGrey);
    EXPECT_EQ(testpix::Screen(5, 0), Picture(5, 0));
    EXPECT_EQ(SpritesTouch(2, 0, 0, 3, 4, 0), 0);
    EXPECT_EQ(SpritesTouch(2, 0, 0, 3, 5, 0), 1);

    SpriteFromBitmapAhead(file.data(), file.size());
    ASSERT_NE(Make(2, file, 2), 0);  // a memory buffer this time
    ClearFrame(0);
    DrawSprite(2, 0, 0);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);

    Bytes corrupt = file;
    corrupt[0] = 'X';
    SpriteFromBitmapAhead(corrupt.data(), corrupt.size());
    EXPECT_EQ(Make(2, corrupt), 0);
    EXPECT_EQ(SpriteWidth(2), 0);
}

TEST_F(ScreenTest, MemoryBufferSpritesAreNeverDrawn) {
    ASSERT_NE(Make(4, testbmp::Solid24(3, 3, 0x112233), 2), 0);
    ClearFrame(0);
    DrawSprite(4, 0, 0);
    DrawSpriteKeyed(4, 0, 0);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);
}

TEST_F(ScreenTest, EmptyNumbersDrawNothing) {
    ClearFrame(0);
    DrawSprite(30, 0, 0);
    DrawSpriteKeyed(-1, 0, 0);
    DrawSpriteKeyed(5000, 0, 0);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);
}

TEST_F(ScreenTest, GrabCopiesTheFrameBeingDrawnWithBlackSeeThrough) {
    ClearFrame(static_cast<int32_t>(kGrey));
    ASSERT_NE(Make(2, PictureBmp(30, 20)), 0);
    DrawSprite(2, 100, 100);
    ASSERT_NE(GrabScreenSprite(7, 95, 98, 40, 25), 0);
    ASSERT_EQ(SpriteWidth(7), 40);
    ASSERT_EQ(SpriteHeight(7), 25);
    for (int32_t y = 0; y < 25; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            ASSERT_EQ(testpix::Sprite(7, x, y), testpix::Screen(95 + x, 98 + y));
        }
    }
    ASSERT_NE(GrabScreenSprite(8, 0, 0, 800, 600), 0);
    // A grabbed black area is see-through when drawn keyed.
    ClearFrame(0);
    ASSERT_NE(GrabScreenSprite(9, 0, 0, 4, 4), 0);
    ClearFrame(static_cast<int32_t>(kGrey));
    DrawSpriteKeyed(9, 0, 0);
    EXPECT_EQ(testpix::Screen(1, 1), kGrey);
}

TEST_F(ScreenTest, GrabOutsideTheBackBufferFailsAndEmptiesTheSlot) {
    const std::vector<std::vector<int32_t>> bad = {
        {-1, 0, 10, 10}, {0, -1, 10, 10}, {791, 0, 10, 10}, {0, 591, 10, 10},
        {0, 0, 0, 10},   {0, 0, 10, 0},   {0, 0, 801, 1},   {INT_MAX, 0, INT_MAX, 1}};
    for (const auto& r : bad) {
        ASSERT_NE(GrabScreenSprite(6, 0, 0, 2, 2), 0);
        EXPECT_EQ(GrabScreenSprite(6, r[0], r[1], r[2], r[3]), 0) << r[0] << "," << r[1];
        EXPECT_EQ(SpriteWidth(6), 0);
    }
    CloseGameScreen();
    EXPECT_EQ(GrabScreenSprite(6, 0, 0, 2, 2), 0);
}

struct TouchCase {
    std::string name;
    int32_t s1, x1, y1, s2, x2, y2;
    int32_t touch;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TouchTest : public testing::TestWithParam<TouchCase> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NE(PrepareSprites(), 0);
        ASSERT_NE(Make(1, testbmp::Solid24(10, 10, 0x010101)), 0);  // all opaque
        ASSERT_NE(MakeDots(2, 10, 10, {{9, 9}}), 0);                // one corner pixel
        ASSERT_NE(MakeDots(3, 130, 1, {{129, 0}, {70, 0}}), 0);     // across mask words
        ASSERT_NE(MakeDots(4, 130, 1, {{0, 0}, {3, 0}}), 0);
        ASSERT_NE(Make(5, testbmp::Solid24(10, 10, 0x000000)), 0);  // all see-through
        // Long runs: 60..134 spans a whole mask word and parts of two others; 64..127 is
        // exactly one word.
        ASSERT_NE(MakeRun(6, 200, 60, 135), 0);
        ASSERT_NE(MakeRun(7, 200, 64, 128), 0);
        ASSERT_NE(Make(8, testbmp::Solid24(1, 1, 0x010101)), 0);  // one opaque pixel
    }
    // A 1-pixel-high sprite opaque from column `from` up to `to`.
    static int32_t MakeRun(int32_t number, int32_t width, int32_t from, int32_t to) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width), 0);
        std::fill(pixels.begin() + from, pixels.begin() + to, 0x202020u);
        return Make(number, testbmp::Build24(width, 1, pixels));
    }
};

TEST_P(TouchTest, SameResultEitherWayRound) {
    const TouchCase& c = GetParam();
    EXPECT_EQ(SpritesTouch(c.s1, c.x1, c.y1, c.s2, c.x2, c.y2), c.touch);
    EXPECT_EQ(SpritesTouch(c.s2, c.x2, c.y2, c.s1, c.x1, c.y1), c.touch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchTest,
    testing::Values(TouchCase{"Overlapping", 1, 0, 0, 1, 5, 5, 1},
                    TouchCase{"SameSpriteSamePlace", 1, 3, 3, 1, 3, 3, 1},
                    TouchCase{"EdgeSharedRight", 1, 0, 0, 1, 10, 0, 0},
                    TouchCase{"EdgeSharedBelow", 1, 0, 0, 1, 0, 10, 0},
                    TouchCase{"CornerShared", 1, 0, 0, 1, 10, 10, 0},
                    TouchCase{"OneColumnOverlap", 1, 0, 0, 1, 9, 0, 1},
                    TouchCase{"OverlapOnlyBlackInOne", 1, 0, 0, 2, 5, 5, 0},
                    TouchCase{"SinglePixelHit", 1, 0, 0, 2, -9, -9, 1},
                    TouchCase{"SinglePixelJustMissed", 1, 0, 0, 2, -10, -9, 0},
                    TouchCase{"AllBlack", 1, 0, 0, 5, 0, 0, 0},
                    TouchCase{"AcrossWordsHit", 3, 0, 0, 4, 129, 0, 1},
                    TouchCase{"AcrossWordsMiss", 3, 0, 0, 4, 128, 0, 0},
                    TouchCase{"ShiftedWordsHit", 3, 0, 0, 4, 67, 0, 1},
                    TouchCase{"ShiftedWordsMiss", 3, 0, 0, 4, 66, 0, 0},
                    TouchCase{"LongRunBeforeItsStart", 6, 0, 0, 8, 59, 0, 0},
                    TouchCase{"LongRunFirstPixel", 6, 0, 0, 8, 60, 0, 1},
                    TouchCase{"LongRunFirstWordEnd", 6, 0, 0, 8, 63, 0, 1},
                    TouchCase{"LongRunWholeWord", 6, 0, 0, 8, 100, 0, 1},
                    TouchCase{"LongRunLastPixel", 6, 0, 0, 8, 134, 0, 1},
                    TouchCase{"LongRunPastItsEnd", 6, 0, 0, 8, 135, 0, 0},
                    TouchCase{"WordRunBefore", 7, 0, 0, 8, 63, 0, 0},
                    TouchCase{"WordRunFirst", 7, 0, 0, 8, 64, 0, 1},
                    TouchCase{"WordRunLast", 7, 0, 0, 8, 127, 0, 1},
                    TouchCase{"WordRunAfter", 7, 0, 0, 8, 128, 0, 0},
                    TouchCase{"EmptyNumber", 1, 0, 0, 40, 0, 0, 0},
                    TouchCase{"NegativeNumber", -1, 0, 0, 1, 0, 0, 0},
                    TouchCase{"FarApartNoOverflow", 1, INT_MAX, INT_MAX, 1, INT_MIN, INT_MIN, 0},
                    TouchCase{"BothAtTheLimit", 1, INT_MAX - 5, 0, 1, INT_MAX - 2, 0, 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
