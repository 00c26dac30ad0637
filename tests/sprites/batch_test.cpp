// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A batch of keyed draws paints exactly what the same draws made one by one paint.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"
#include "tests/sprites/pixels.h"
#include "tests/support/bmp_builder.h"

namespace {

using runtime::KeyedDraw;

// A w x h sprite: a ring of `colour` around a see-through middle, one see-through corner.
void MakeRing(int32_t number, int32_t w, int32_t h, uint32_t colour) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            pixels.push_back(edge && !(x == 0 && y == 0) ? colour + static_cast<uint32_t>(x) : 0u);
        }
    }
    const std::vector<uint8_t> file = testbmp::Build24(w, h, pixels);
    ASSERT_NE(runtime::SpriteFromBitmap(number, file.data(), file.size()), 0);
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(runtime::PrepareSprites(), 0);
        ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "batch"), 1);
        runtime::SetFramePacing(false);
        MakeRing(1, 30, 20, 0x203040);
        MakeRing(2, 12, 40, 0x605000);
        MakeRing(3, 90, 90, 0x101010);
    }
    void TearDown() override { runtime::CloseGameScreen(); }
};

struct BatchCase {
    const char* name;
    std::vector<KeyedDraw> draws;
};

TEST_F(BatchTest, PaintsWhatSeparateDrawsPaint) {
    // Longer than the part of a batch that is filtered as a whole: repeats reach across.
    std::vector<KeyedDraw> long_batch = {{3, 400, 300}};  // drawn once, before the rest
    for (int32_t k = 0; k < 6000; ++k) {
        long_batch.push_back(KeyedDraw{1 + k % 3, 100 + (k * 7) % 23, 200 + (k * 5) % 11});
    }
    const std::vector<BatchCase> cases = {
        {"one draw", {{1, 10, 10}}},
        {"a repeat with another sprite between", {{1, 100, 100}, {2, 105, 95}, {1, 100, 100}}},
        {"a repeat one pixel off is no repeat", {{3, 200, 200}, {2, 210, 220}, {3, 201, 200}}},
        {"a pile of three places",
         {{3, 50, 300},
          {3, 51, 300},
          {3, 52, 300},
          {1, 60, 320},
          {3, 50, 300},
          {3, 51, 300},
          {3, 52, 300},
          {1, 60, 320}}},
        {"off screen and clipped", {{3, -89, 500}, {3, 799, 599}, {1, -500, 10}, {3, -89, 500}}},
        {"empty numbers and an unknown one", {{0, 10, 10}, {7, 10, 10}, {2, 10, 10}, {0, 10, 10}}},
        {"6000 draws at a few places", long_batch},
    };
    for (const BatchCase& c : cases) {
        runtime::ClearFrame(0x0A0B0C);
        for (const KeyedDraw& d : c.draws) {
            runtime::DrawSpriteKeyed(d.sprite, d.x, d.y);
        }
        const std::vector<uint32_t> separate = testpix::CopyOfScreen();
        runtime::ClearFrame(0x0A0B0C);
        runtime::DrawSpritesKeyed(c.draws.data(), c.draws.size());
        EXPECT_TRUE(testpix::CopyOfScreen() == separate) << c.name;
    }
}

TEST_F(BatchTest, DrawsNothingWhileTheScreenIsInactive) {
    runtime::ClearFrame(0);
    const std::vector<uint32_t> before = testpix::CopyOfScreen();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    runtime::PresentFrame();
    const KeyedDraw draws[] = {{3, 0, 0}, {1, 40, 40}};
    runtime::DrawSpritesKeyed(draws, 2);
    EXPECT_TRUE(testpix::CopyOfScreen() == before);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    runtime::PresentFrame();
    runtime::DrawSpritesKeyed(draws, 2);
    EXPECT_FALSE(testpix::CopyOfScreen() == before);
}

}  // namespace
