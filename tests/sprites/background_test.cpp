// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The picture over the whole back buffer that every frame starts with: drawn again, it leaves
// exactly that picture behind whatever was drawn on it meanwhile (keyed and opaque sprites,
// quads, text, boxes, a ClearFrame, a caller writing through the buffer itself), and a new
// picture under the same number is drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/drawing/drawing.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace runtime;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kBackground = 1;
constexpr int32_t kFigure = 2;    // keyed: two lines each way in white, the rest see-through
constexpr int32_t kTile = 3;      // opaque
constexpr int32_t kTextured = 4;  // the quad's texture
constexpr int32_t kGrab = 5;
constexpr int32_t kTextureMode = 4;
constexpr int32_t kFigureSize = 20;
constexpr int32_t kFigurePixels = kFigureSize * kFigureSize - 18 * 18;  // its white

// Never black, different on every row and column.
uint32_t Room(int32_t x, int32_t y, uint32_t tint) {
    return (0x010000 * (x % 200 + 1) + 0x000100 * (y % 250 + 1) + 3) ^ tint;
}

int32_t MakeRoom(int32_t number, uint32_t tint) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            pixels.push_back(Room(x, y, tint));
        }
    }
    const std::vector<uint8_t> file = testbmp::Build24(kWidth, kHeight, pixels);
    return SpriteFromBitmap(number, file.data(), file.size());
}

int32_t MakeFigure(int32_t number, int32_t mode) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kFigureSize; ++y) {
        for (int32_t x = 0; x < kFigureSize; ++x) {
            const bool ring = x == 2 || y == 2 || x == kFigureSize - 3 || y == kFigureSize - 3;
            pixels.push_back(ring ? 0xFFFFFF : 0);
        }
    }
    const std::vector<uint8_t> file = testbmp::Build24(kFigureSize, kFigureSize, pixels);
    return SpriteFromBitmap(number, file.data(), file.size(), mode);
}

// The pixels of the back buffer that are not the room tinted `tint`, read without counting as
// a draw.
int32_t PixelsUnlikeRoom(uint32_t tint) {
    const SDL_Surface* back = BackBufferUntold();
    int32_t unlike = 0;
    for (int32_t y = 0; y < back->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(back->pixels) + static_cast<size_t>(y) * back->pitch);
        for (int32_t x = 0; x < back->w; ++x) {
            unlike += (row[x] & 0xFFFFFF) != Room(x, y, tint) ? 1 : 0;
        }
    }
    return unlike;
}

class BackgroundTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(PrepareSprites(), 0);
        ASSERT_EQ(PrepareQuads(), 1);
        ASSERT_EQ(OpenGameScreen(kWidth, kHeight, 32, "t"), 1);
        ASSERT_NE(MakeRoom(kBackground, 0), 0);
        ASSERT_NE(MakeFigure(kFigure, 0), 0);
        ASSERT_NE(SpriteFromBitmap(kTile, testbmp::Solid24(30, 30, 0x102030).data(),
                                   testbmp::Solid24(30, 30, 0x102030).size()),
                  0);
        ASSERT_NE(MakeFigure(kTextured, kTextureMode), 0);
        ASSERT_NE(MakeQuad(0, kTextured), 0);
    }
    void TearDown() override {
        EndQuads();
        EndDrawing();
        CloseGameScreen();
        FreeAllQuads();
    }
};

struct Draw {
    const char* name;
    std::function<void()> draw;
};

const Draw kDraws[] = {
    {"keyed sprite", [] { DrawSpriteKeyed(kFigure, 300, 200); }},
    {"keyed sprite clipped at the bottom", [] { DrawSpriteKeyed(kFigure, 790, 590); }},
    {"keyed batch",
     [] {
         const KeyedDraw draws[] = {{kFigure, 10, 10}, {kFigure, 400, 580}};
         DrawSpritesKeyed(draws, 2);
     }},
    {"opaque sprite clipped at the top", [] { DrawSprite(kTile, 40, -10); }},
    {"turned quad",
     [] {
         ASSERT_EQ(BeginQuads(), 1);
         RotateQuad(0, 45, 0);
         DrawQuad(0, 500, 100);
         EndQuads();
     }},
    {"label",
     [] {
         ASSERT_NE(BeginDrawing(ScreenTarget()), 0);
         DrawLabel(20, 300, "KILLS 12", MakeColour(255, 255, 255));
         EndDrawing();
     }},
    {"box",
     [] {
         ASSERT_NE(BeginDrawing(ScreenTarget()), 0);
         DrawBox(100, 450, 50, 40, MakeColour(0, 0, 255));
         EndDrawing();
     }},
    {"ClearFrame, then a keyed sprite",
     [] {
         ClearFrame(0);
         DrawSpriteKeyed(kFigure, 0, 0);
     }},
    {"a write through the buffer",
     [] {
         SDL_Surface* back = BackBuffer();
         static_cast<uint32_t*>(back->pixels)[back->pitch / 4 * 123 + 77] = 0x00FFFFFF;
     }},
};

TEST_F(BackgroundTest, DrawnAgainItLeavesOnlyItselfWhateverWasDrawnOnIt) {
    for (const Draw& d : kDraws) {
        DrawSprite(kBackground, 0, 0);
        ASSERT_EQ(PixelsUnlikeRoom(0), 0) << d.name;
        d.draw();
        EXPECT_GT(PixelsUnlikeRoom(0), 0) << d.name << ": the fixture drew nothing";
        DrawSprite(kBackground, 0, 0);
        EXPECT_EQ(PixelsUnlikeRoom(0), 0) << d.name;
    }
}

TEST_F(BackgroundTest, ANewPictureUnderTheSameNumberIsDrawnWhole) {
    DrawSprite(kBackground, 0, 0);
    ASSERT_NE(MakeRoom(kBackground, 0x00FF00FF), 0);
    DrawSprite(kBackground, 0, 0);
    EXPECT_EQ(PixelsUnlikeRoom(0x00FF00FF), 0);
    // A screen grab is a picture of its own: the room with the figure on it, whose rows the
    // room drawn again in between has made plain room.
    DrawSpriteKeyed(kFigure, 0, 0);
    ASSERT_NE(GrabScreenSprite(kGrab, 0, 0, kWidth, kHeight), 0);
    DrawSprite(kBackground, 0, 0);
    ASSERT_EQ(PixelsUnlikeRoom(0x00FF00FF), 0);
    DrawSprite(kGrab, 0, 0);
    EXPECT_EQ(PixelsUnlikeRoom(0x00FF00FF), kFigurePixels);
}

}  // namespace
