// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Text and boxes on the back buffer: targets, modes, exact box coverage, label placement
// and clipping, and the built-in font's coverage.
#include "runtime/drawing/drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "runtime/drawing/font.h"
#include "runtime/screen/screen.h"
#include "tests/sprites/pixels.h"

namespace {

using namespace runtime;

constexpr int32_t kGreyColour = 0x808080;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRedPixel = 0xFF0000;  // MakeColour(255, 0, 0) on the XRGB back buffer

class DrawingTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(PrepareSprites(), 0);
        ASSERT_EQ(OpenGameScreen(800, 600, 32, "t"), 1);
        SetFramePacing(false);
        ClearFrame(kGreyColour);
    }
    void TearDown() override {
        EndDrawing();
        CloseGameScreen();
    }
    static void Open() { ASSERT_NE(BeginDrawing(ScreenTarget()), 0); }
    static int32_t Changed() { return testpix::CountScreenNot(kGrey); }
};

TEST(MakeColour, ComposesRedGreenBlueUnmasked) {
    EXPECT_EQ(MakeColour(0, 0, 0), 0);
    EXPECT_EQ(MakeColour(255, 0, 0), 255);
    EXPECT_EQ(MakeColour(0, 255, 0), 65280);
    EXPECT_EQ(MakeColour(255, 255, 0), 65535);
    EXPECT_EQ(MakeColour(0, 0, 255), 0xFF0000);
    EXPECT_EQ(MakeColour(256, 0, 0), 256);
}

TEST(DrawingWithoutScreen, GivesNoTargetAndDrawsNothing) {
    ASSERT_NE(PrepareSprites(), 0);
    CloseGameScreen();
    EXPECT_EQ(ScreenTarget(), 0);
    EXPECT_EQ(BeginDrawing(ScreenTarget()), 0);
    EXPECT_EQ(DrawLabel(10, 10, "abc", 0), 0);
    DrawBox(0, 0, 5, 5, 255);  // nothing to draw on
}

TEST_F(DrawingTest, OneTargetAtATime) {
    const int32_t target = ScreenTarget();
    ASSERT_NE(target, 0);
    ASSERT_NE(BeginDrawing(target), 0);
    EXPECT_EQ(ScreenTarget(), 0);
    EndDrawing();
    EXPECT_NE(ScreenTarget(), 0);
}

TEST_F(DrawingTest, NothingIsDrawnOutsideAnOpenDrawing) {
    DrawBox(5, 5, 10, 10, 255);
    EXPECT_EQ(DrawLabel(5, 5, "x", 0), 0);
    EXPECT_EQ(BeginDrawing(0), 0);
    DrawBox(5, 5, 10, 10, 255);
    Open();
    EndDrawing();
    DrawBox(5, 5, 10, 10, 255);
    Open();
    PresentFrame();  // ends the drawing left open
    ClearFrame(kGreyColour);
    DrawBox(5, 5, 10, 10, 255);
    EXPECT_EQ(DrawLabel(5, 5, "x", 0), 0);
    EXPECT_EQ(Changed(), 0);
}

TEST_F(DrawingTest, OneByOneBoxIsOnePixel) {
    Open();
    DrawBox(5, 5, 1, 1, MakeColour(255, 0, 0));
    EXPECT_EQ(Changed(), 1);
    EXPECT_EQ(testpix::Screen(5, 5), kRedPixel);
}

TEST_F(DrawingTest, TenByTenBoxCoversExactlyItsHundredPixels) {
    Open();
    DrawBox(5, 5, 10, 10, MakeColour(255, 0, 0));
    EXPECT_EQ(Changed(), 100);
    EXPECT_EQ(testpix::CountScreen([](int32_t x, int32_t y, uint32_t p) {
                  return x >= 5 && x <= 14 && y >= 5 && y <= 14 && p == kRedPixel;
              }),
              100);
}

TEST_F(DrawingTest, BlackBoxIsFilledAndModeFourOutlines) {
    Open();
    DrawBox(5, 5, 10, 10, 0);
    EXPECT_EQ(testpix::CountScreen([](int32_t, int32_t, uint32_t p) { return p == 0; }), 100);
    ClearFrame(kGreyColour);
    SetDrawingMode(kDrawOutline);
    DrawBox(5, 5, 10, 10, 0);
    EXPECT_EQ(Changed(), 36);
    EXPECT_EQ(testpix::Screen(5, 5), 0u);
    EXPECT_EQ(testpix::Screen(14, 14), 0u);
    EXPECT_EQ(testpix::Screen(6, 6), kGrey);
}

TEST_F(DrawingTest, ModeTwoInvertsTheDestination) {
    Open();
    SetDrawingMode(kDrawInvert);
    DrawBox(5, 5, 10, 10, MakeColour(255, 0, 0));
    EXPECT_EQ(testpix::Screen(9, 9), 0x7F7F7Fu);
    EXPECT_EQ(Changed(), 100);
    DrawBox(5, 5, 10, 10, MakeColour(255, 0, 0));
    EXPECT_EQ(Changed(), 0);
}

TEST_F(DrawingTest, BoxesAreClippedToTheScreen) {
    Open();
    DrawBox(795, 595, 10, 10, 255);
    DrawBox(-5, -5, 10, 10, 255);
    DrawBox(0, 0, 0, 5, 255);
    DrawBox(2000000000, 2000000000, 2000000000, 2000000000, 255);
    EXPECT_EQ(Changed(), 50);
}

TEST_F(DrawingTest, LabelReturnsTheXPastItsText) {
    Open();
    EXPECT_EQ(DrawLabel(150, 15, "Kills: 12", 0), 150 + 8 * 9);
    ClearFrame(kGreyColour);
    EXPECT_EQ(DrawLabel(40, 15, "", 0), 40);
    EXPECT_EQ(DrawLabel(40, 15, nullptr, 0), 40);
    EXPECT_EQ(Changed(), 0);
}

// Whether glyph `c` has ink at column `col`, row `row` of its cell.
bool Ink(char c, int32_t col, int32_t row) {
    return (GlyphRows(static_cast<uint8_t>(c))[row] & (0x80 >> col)) != 0;
}

TEST_F(DrawingTest, ModeZeroFillsCellsWhiteAndModeOneLeavesThem) {
    const char* text = "A\xDF";
    for (const int32_t mode : {0, kDrawTransparentText}) {
        EndDrawing();
        ClearFrame(kGreyColour);
        Open();
        SetDrawingMode(mode);
        DrawLabel(100, 50, text, MakeColour(255, 0, 0));
        for (int32_t i = 0; i < 2; ++i) {
            for (int32_t row = 0; row < kFontCellHeight; ++row) {
                for (int32_t col = 0; col < kFontCellWidth; ++col) {
                    const uint32_t expected = Ink(text[i], col, row) ? kRedPixel
                                              : mode == 0            ? kWhite
                                                                     : kGrey;
                    ASSERT_EQ(testpix::Screen(100 + 8 * i + col, 50 + row), expected)
                        << "mode " << mode << " cell " << i << " " << col << "," << row;
                }
            }
        }
        EXPECT_EQ(testpix::CountScreen([](int32_t x, int32_t y, uint32_t p) {
                      return p != kGrey && (x < 100 || x >= 116 || y < 50 || y >= 66);
                  }),
                  0);
    }
}

TEST_F(DrawingTest, LabelsAreClippedToTheScreen) {
    Open();
    const std::string text(200, 'W');
    EXPECT_EQ(DrawLabel(-40, -8, text.c_str(), 0), -40 + 8 * 200);
    DrawLabel(796, 590, "WW", 0);
    EXPECT_GT(Changed(), 0);
    EXPECT_EQ(testpix::Screen(798, 599), Ink('W', 2, 9) ? 0u : kWhite);  // in the clipped cell
    EXPECT_EQ(testpix::Screen(799, 599), Ink('W', 3, 9) ? 0u : kWhite);
}

TEST(Font, HasADistinctGlyphForEveryPrintableAsciiAndGermanLetter) {
    std::vector<uint8_t> characters;
    for (int c = 32; c < 127; ++c) {
        characters.push_back(static_cast<uint8_t>(c));
    }
    for (const uint8_t c : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF}) {
        characters.push_back(c);
    }
    std::set<std::string> seen;
    for (const uint8_t c : characters) {
        ASSERT_TRUE(FontHasGlyph(c)) << int{c};
        const std::string rows(reinterpret_cast<const char*>(GlyphRows(c)), kFontCellHeight);
        EXPECT_EQ(rows.find_first_not_of('\0') == std::string::npos, c == ' ') << int{c};
        EXPECT_TRUE(seen.insert(rows).second) << "glyph of " << int{c} << " repeats another";
    }
    EXPECT_FALSE(FontHasGlyph(0x7F));
    EXPECT_FALSE(FontHasGlyph(0xE5));
}

}  // namespace
