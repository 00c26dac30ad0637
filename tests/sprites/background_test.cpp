// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The picture over the whole back buffer that every frame starts with: drawn again, it leaves
// exactly that picture behind whatever was drawn on it meanwhile (keyed and opaque sprites,
// quads, text, boxes, a ClearFrame, a caller writing through the buffer itself), however
// narrow the draw, wherever it starts or ends and however it is clipped, and a new picture
// under the same number is drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int32_t kStick = 6;       // one column of 12 white pixels
constexpr int32_t kDotTexture = 7;  // 2 x 2 white, a quad's texture
constexpr int32_t kDotQuad = 1;
constexpr int32_t kStickHeight = 12;
constexpr int32_t kTextureMode = 4;
constexpr int32_t kFigureSize = 20;
constexpr int32_t kFigurePixels = kFigureSize * kFigureSize - 18 * 18;  // its white

// Never black, different on every row and column.
uint32_t Room(int32_t x, int32_t y, uint32_t tint) {
    return (0x010000 * (x % 200 + 1) + 0x000100 * (y % 250 + 1) + 3) ^ tint;
}

int32_t MakeRoom(int32_t number, uint32_t tint, int32_t width = kWidth, int32_t height = kHeight) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(Room(x, y, tint));
        }
    }
    const std::vector<uint8_t> file = testbmp::Build24(width, height, pixels);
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

int32_t MakeStick() {
    const std::vector<uint8_t> stick = testbmp::Solid24(1, kStickHeight, 0xFFFFFF);
    return SpriteFromBitmap(kStick, stick.data(), stick.size());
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
        ASSERT_NE(MakeStick(), 0);
        const std::vector<uint8_t> dot = testbmp::Solid24(2, 2, 0xFFFFFF);
        ASSERT_NE(SpriteFromBitmap(kDotTexture, dot.data(), dot.size(), kTextureMode), 0);
        ASSERT_NE(MakeQuad(kDotQuad, kDotTexture), 0);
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

void Quad(int32_t quad, int32_t angle, int32_t x, int32_t y) {
    ASSERT_EQ(BeginQuads(), 1);
    RotateQuad(quad, angle, 0);
    DrawQuad(quad, x, y);
    EndQuads();
}

void Label(int32_t mode, int32_t x, int32_t y, const char* text) {
    ASSERT_NE(BeginDrawing(ScreenTarget()), 0);
    SetDrawingMode(mode);
    DrawLabel(x, y, text, MakeColour(255, 255, 255));
    EndDrawing();
}

void Box(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height) {
    ASSERT_NE(BeginDrawing(ScreenTarget()), 0);
    SetDrawingMode(mode);
    DrawBox(x, y, width, height, MakeColour(0, 0, 255));
    EndDrawing();
}

const Draw kDraws[] = {
    {"keyed sprite", [] { DrawSpriteKeyed(kFigure, 300, 200); }},
    {"keyed sprite clipped at the bottom", [] { DrawSpriteKeyed(kFigure, 790, 590); }},
    {"keyed sprite clipped at the top left", [] { DrawSpriteKeyed(kFigure, -10, -10); }},
    {"keyed sprite clipped at the right", [] { DrawSpriteKeyed(kFigure, 785, 100); }},
    {"keyed batch",
     [] {
         const KeyedDraw draws[] = {{kFigure, 10, 10}, {kFigure, 400, 580}};
         DrawSpritesKeyed(draws, 2);
     }},
    {"keyed batch clipped at both sides",
     [] {
         const KeyedDraw draws[] = {{kFigure, -12, 40}, {kFigure, 792, 340}};
         DrawSpritesKeyed(draws, 2);
     }},
    {"opaque sprite clipped at the top", [] { DrawSprite(kTile, 40, -10); }},
    {"opaque sprite clipped at the left", [] { DrawSprite(kTile, -25, 200); }},
    {"opaque sprite clipped at the right", [] { DrawSprite(kTile, 790, 400); }},
    {"opaque sprite over a tile edge", [] { DrawSprite(kTile, 50, 500); }},
    {"turned quad", [] { Quad(0, 45, 500, 100); }},
    {"turned quad clipped at the left", [] { Quad(0, 30, -12, 250); }},
    {"turned quad clipped at the right", [] { Quad(0, 60, 788, 450); }},
    {"label", [] { Label(0, 20, 300, "KILLS 12"); }},
    {"label clipped at the left", [] { Label(0, -20, 100, "KILLS 12"); }},
    {"label clipped at the right", [] { Label(0, 780, 200, "KILLS 12"); }},
    {"transparent label over tile edges", [] { Label(kDrawTransparentText, 60, 400, "XX"); }},
    {"box", [] { Box(0, 100, 450, 50, 40); }},
    {"box clipped at the left", [] { Box(0, -30, 120, 40, 20); }},
    {"box clipped at the right and bottom", [] { Box(0, 770, 590, 40, 20); }},
    {"outlined box over tile edges", [] { Box(kDrawOutline, 60, 60, 70, 30); }},
    {"inverting box", [] { Box(kDrawInvert, 200, 520, 45, 9); }},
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

// Draws one column wide at column x, or as narrow as the kind can, ending at x: an unturned
// quad's two columns (from 0 at x = 0), a label's eight (its one column left on the screen at
// x = 0 or 799).
struct Narrow {
    const char* name;
    std::function<void(int32_t x, int32_t y)> draw;
};

const Narrow kNarrow[] = {
    {"keyed sprite", [](int32_t x, int32_t y) { DrawSpriteKeyed(kStick, x, y); }},
    {"opaque sprite", [](int32_t x, int32_t y) { DrawSprite(kStick, x, y); }},
    {"keyed batch",
     [](int32_t x, int32_t y) {
         const KeyedDraw draws[] = {{kStick, x, y}};
         DrawSpritesKeyed(draws, 1);
     }},
    {"quad", [](int32_t x, int32_t y) { Quad(kDotQuad, 0, std::max(x - 1, 0), y + 4); }},
    {"label", [](int32_t x, int32_t y) { Label(0, x == kWidth - 1 ? x : x - 7, y, "I"); }},
    {"box", [](int32_t x, int32_t y) { Box(0, x, y, 1, kStickHeight); }},
    {"one-pixel box", [](int32_t x, int32_t y) { Box(0, x, y + 4, 1, 1); }},
};

// Both sides of the first tile edges and of the last (800 columns in tiles of 32), the screen's
// edges, and rows clipped at the top and the bottom.
struct Place {
    int32_t x, y;
};
const Place kPlaces[] = {{0, 0},    {31, 100}, {32, 100}, {63, -4},  {64, 590},
                         {95, 300}, {96, 300}, {767, 50}, {768, 50}, {799, 594}};

// The room drawn over the whole buffer, then `draw`, then the room again, which must leave
// only itself. Each case starts from a buffer counted as drawn all over, so that what one case
// leaves behind is not taken for the next one's fault.
void ExpectUndone(const std::string& name, const std::function<void()>& draw) {
    BackBuffer();
    DrawSprite(kBackground, 0, 0);
    ASSERT_EQ(PixelsUnlikeRoom(0), 0) << name;
    draw();
    EXPECT_GT(PixelsUnlikeRoom(0), 0) << name << ": the fixture drew nothing";
    DrawSprite(kBackground, 0, 0);
    EXPECT_EQ(PixelsUnlikeRoom(0), 0) << name;
}

TEST_F(BackgroundTest, DrawnAgainItLeavesOnlyItselfWhateverWasDrawnOnIt) {
    for (const Draw& d : kDraws) {
        ExpectUndone(d.name, d.draw);
    }
}

TEST_F(BackgroundTest, DrawnAgainItUndoesDrawsOneColumnWideOnBothSidesOfTileEdges) {
    for (const Narrow& n : kNarrow) {
        for (const Place& p : kPlaces) {
            ExpectUndone(std::string(n.name) + " at column " + std::to_string(p.x) + ", row " +
                             std::to_string(p.y),
                         [&] { n.draw(p.x, p.y); });
        }
    }
}

// A buffer over 2048 columns wide takes tiles of 64 columns, so that a row's tiles still fit
// one mask: one-column draws on both sides of their edges, up to the last column, are undone.
// (Another screen frees the sprites.)
TEST_F(BackgroundTest, OnAScreenOver2048ColumnsWideDrawsAtWiderTileEdgesAreUndone) {
    constexpr int32_t kWide = 2100;
    ASSERT_EQ(OpenGameScreen(kWide, 40, 32, "t"), 1);
    ASSERT_NE(MakeRoom(kBackground, 0, kWide, 40), 0);
    ASSERT_NE(MakeStick(), 0);
    for (const int32_t x : {0, 63, 64, 127, 128, 2047, 2048, 2099}) {
        ExpectUndone("keyed sprite at column " + std::to_string(x),
                     [x] { DrawSpriteKeyed(kStick, x, 10); });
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
