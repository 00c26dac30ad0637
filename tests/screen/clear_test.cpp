// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// ClearFrame left for later: a frame that an opaque sprite covers whole never shows the
// clear's colour, and every other frame shows it wherever nothing was drawn over it; the mouse
// asking the screen's size between the clear and the draw leaves it waiting.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/events/events.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"
#include "tests/sprites/pixels.h"
#include "tests/support/bmp_builder.h"

namespace {

constexpr uint32_t kStale = 0x00112233;  // what the frame before left
constexpr int32_t kClearColour = 0x000000FF;
constexpr uint32_t kCleared = 0x00FF0000;  // kClearColour on the back buffer
constexpr uint32_t kSprite = 0x0000FF00;
constexpr int32_t kMemoryBufferMode = 2;

enum class Draw { Opaque, Keyed, Nothing };

struct ClearCase {
    const char* name;
    int32_t width, height, x, y;
    int32_t mode;
    Draw draw;
    bool awayAtTheDraw;  // the window lost the focus between the clear and the draw
    int32_t probeX, probeY;
    uint32_t expected;
};

const ClearCase kCases[] = {
    {"opaque over all", 800, 600, 0, 0, 0, Draw::Opaque, false, 799, 599, kSprite},
    {"opaque larger than all", 810, 610, -5, -5, 0, Draw::Opaque, false, 0, 0, kSprite},
    {"opaque one column short", 799, 600, 0, 0, 0, Draw::Opaque, false, 799, 300, kCleared},
    {"opaque one row short", 800, 599, 0, 1, 0, Draw::Opaque, false, 400, 0, kCleared},
    {"opaque one pixel right", 800, 600, 1, 0, 0, Draw::Opaque, false, 0, 0, kCleared},
    {"keyed over all, see-through pixel", 800, 600, 0, 0, 0, Draw::Keyed, false, 10, 10, kCleared},
    {"memory buffer is not drawn", 800, 600, 0, 0, kMemoryBufferMode, Draw::Opaque, false, 5, 5,
     kCleared},
    {"away at the draw", 800, 600, 0, 0, 0, Draw::Opaque, true, 5, 5, kCleared},
    {"nothing drawn", 800, 600, 0, 0, 0, Draw::Nothing, false, 123, 456, kCleared},
};

// A sprite of one colour, with `hole` black (see-through when keyed) at (10, 10).
std::vector<uint8_t> FlatBmp(int32_t width, int32_t height, uint32_t colour, bool hole = true) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
    if (hole) {
        pixels[static_cast<size_t>(10) * width + 10] = 0;
    }
    return testbmp::Build24(width, height, pixels);
}

void PushFocus(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(runtime::GameWindow());
    SDL_PushEvent(&event);
    runtime::PumpFrameEvents();
}

class ClearTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(runtime::PrepareSprites(), 0) << SDL_GetError();
        runtime::SetFramePacing(false);
        ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "t"), 1);
        const std::vector<uint8_t> stale = FlatBmp(800, 600, kStale);
        ASSERT_NE(runtime::SpriteFromBitmap(1, stale.data(), stale.size()), 0);
    }
    void TearDown() override { runtime::CloseGameScreen(); }
};

TEST_F(ClearTest, TheClearShowsWhereverNoOpaqueDrawCoveredTheWholeFrame) {
    for (const ClearCase& c : kCases) {
        const std::vector<uint8_t> bmp = FlatBmp(c.width, c.height, kSprite);
        ASSERT_NE(runtime::SpriteFromBitmap(2, bmp.data(), bmp.size(), c.mode), 0) << c.name;
        runtime::DrawSprite(1, 0, 0);
        runtime::PresentFrame();
        runtime::ClearFrame(kClearColour);
        if (c.awayAtTheDraw) {
            PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
        }
        if (c.draw == Draw::Opaque) {
            runtime::DrawSprite(2, c.x, c.y);
        } else if (c.draw == Draw::Keyed) {
            runtime::DrawSpriteKeyed(2, c.x, c.y);
        }
        if (c.awayAtTheDraw) {
            PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        EXPECT_EQ(testpix::Screen(c.probeX, c.probeY) & 0xFFFFFF, c.expected) << c.name;
    }
}

TEST_F(ClearTest, AClearedFrameSumsAsAFrameOfItsColour) {
    const std::vector<uint8_t> red = FlatBmp(800, 600, kCleared, false);
    ASSERT_NE(runtime::SpriteFromBitmap(3, red.data(), red.size()), 0);
    runtime::DrawSprite(3, 0, 0);
    const uint64_t allRed = runtime::FrameChecksum();
    runtime::DrawSprite(1, 0, 0);
    ASSERT_NE(runtime::FrameChecksum(), allRed);
    runtime::ClearFrame(kClearColour);
    EXPECT_EQ(runtime::FrameChecksum(), allRed);
}

TEST_F(ClearTest, TheMouseKeepsTheClearWaitingWhileItMovesTheCursor) {
    ASSERT_NE(runtime::PrepareMouse(), 0);
    runtime::DrawSprite(1, 0, 0);
    const SDL_Surface* back = runtime::BackBuffer();
    runtime::PresentFrame();  // the window's own events first: taking the mouse drops motion
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5000;  // far past the right edge: the cursor stops at the screen's
    motion.motion.yrel = 5000;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    runtime::PresentFrame();  // its pump takes the motion; the mouse's poll reads it
    runtime::ClearFrame(kClearColour);
    ASSERT_EQ(runtime::PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 799);
    EXPECT_EQ(runtime::MouseYPos(), 599);
    // The pixels, read past the back buffer's service, still hold the frame before: the fill
    // waits for a draw, which an opaque one over everything would drop.
    EXPECT_EQ(testpix::At(back, 400, 300) & 0xFFFFFF, kStale);
    EXPECT_EQ(testpix::Screen(400, 300) & 0xFFFFFF, kCleared);  // used: cleared first
}

}  // namespace
