// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The HUD's figures, colours and pointer square, and the frozen game-over frame.
#include <SDL.h>

#include <vector>

#include "game/catalogue.h"
#include "game/state.h"
#include "runtime/drawing/drawing.h"
#include "runtime/screen/screen.h"
#include "tests/support/harness.h"

namespace {

using game::State;

constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGrey = 0x404040;

class HudTest : public harness::GameTest {
  protected:
    void SetUp() override {
        harness::GameTest::SetUp();
        harness::ClearHorde();
        harness::SolidSprite(game::kSpriteBackground, 800, 600, kGrey);  // plain background
        // A see-through panel: only the texts show.
        harness::SolidSprite(game::kSpriteHud, 4, 4, 0);
        harness::MouseAt(400, 300);
    }

    // Pixels of `colour` in a label's cells at (x, y), after this frame.
    std::vector<bool> LabelMask(int32_t x, int32_t y, int32_t cells, int32_t colour) {
        std::vector<bool> mask;
        for (int32_t row = y; row < y + runtime::kFontCellHeight; ++row) {
            for (int32_t column = x; column < x + cells * runtime::kFontCellWidth; ++column) {
                mask.push_back(harness::PixelColour(column, row) == colour);
            }
        }
        return mask;
    }

    // The same cells with `text` drawn alone on a cleared frame.
    std::vector<bool> ReferenceMask(int32_t x, int32_t y, const char* text, int32_t colour) {
        runtime::ClearFrame(kGrey);
        runtime::BeginDrawing(runtime::ScreenTarget());
        runtime::SetDrawingMode(runtime::kDrawTransparentText);
        runtime::DrawLabel(x, y, text, colour);
        runtime::EndDrawing();
        return LabelMask(x, y, static_cast<int32_t>(std::char_traits<char>::length(text)), colour);
    }
};

TEST_F(HudTest, HealthColourChangesOnlyInsideItsBands) {
    struct Step {
        int32_t health;
        int32_t colour;
    };
    // Falling from full health: 50 and 20 keep the colour they had.
    const Step steps[] = {{2000, kGreen}, {510, kGreen},  {500, kGreen}, {499, kYellow},
                          {210, kYellow}, {200, kYellow}, {199, kRed},   {10, kRed}};
    for (const Step& step : steps) {
        State.Health = step.health;
        harness::Frame();
        EXPECT_EQ(State.HealthColour, step.colour) << step.health;
        EXPECT_GT(harness::CountColour(15, 15, 24, 16, step.colour), 0) << step.health;
    }
}

TEST_F(HudTest, BoundaryValuesBeforeAnyBandStayBlack) {
    for (const int32_t health : {500, 200, 10}) {
        State.HealthColour = 0;
        State.Health = health;
        harness::Frame();
        EXPECT_EQ(State.HealthColour, health == 10 ? kRed : 0) << health;
    }
}

TEST_F(HudTest, FiguresArePaddedOrCutToTheirWidths) {
    struct Case {
        int32_t kills;
        int32_t health;
        const char* killText;
        const char* healthText;
        int32_t healthColour;
    };
    const Case cases[] = {{0, 2000, "00000", "200", kGreen},
                          {123456, 499, "12345", "049", kYellow},
                          {37, 199, "00037", "019", kRed}};
    for (const Case& c : cases) {
        State.Kills = c.kills;
        State.Health = c.health;
        harness::Frame();
        const std::vector<bool> kills = LabelMask(150, 15, 5, kGreen);
        const std::vector<bool> health = LabelMask(15, 15, 3, c.healthColour);
        EXPECT_EQ(kills, ReferenceMask(150, 15, c.killText, kGreen)) << c.killText;
        EXPECT_EQ(health, ReferenceMask(15, 15, c.healthText, c.healthColour)) << c.healthText;
    }
}

TEST_F(HudTest, HealthBelowZeroInTheLastFrameReadsThreeZeros) {
    // -1 shows 000 by itself; the others once read "0-1", "0-3" and "0-5".
    for (const int32_t health : {-1, -10, -35, -50}) {
        SetUp();
        // A see-through overlay: the frozen frame shows.
        harness::SolidSprite(game::kSpriteGameOver, 4, 4, 0);
        State.HealthColour = kRed;
        State.Health = health;
        harness::Frame();
        ASSERT_EQ(State.GameOver, 1) << health;
        const std::vector<bool> shown = LabelMask(15, 15, 3, kRed);
        EXPECT_EQ(shown, ReferenceMask(15, 15, "000", kRed)) << health;
    }
}

TEST_F(HudTest, PointerSquareIsTenByTenRedAtMouseXMinus100) {
    harness::MouseAt(400, 300);
    harness::Frame();
    EXPECT_EQ(harness::CountColour(290, 290, 30, 30, kRed), 100);
    EXPECT_EQ(harness::CountColour(300, 300, 10, 10, kRed), 100);
}

std::vector<int32_t> WholeFrame() {
    std::vector<int32_t> pixels;
    pixels.reserve(800 * 600);
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            pixels.push_back(harness::PixelColour(x, y));
        }
    }
    return pixels;
}

TEST_F(HudTest, LosingFreezesTheFullFrameUnderTheOverlay) {
    constexpr int32_t kOverlayColour = 0x6010D0;
    harness::SolidSprite(game::kSpriteGameOver, 100, 100, kOverlayColour);
    State.Health = 10;
    harness::Frame();
    EXPECT_EQ(State.GameOver, 0);
    State.Health = 9;
    harness::Frame();
    EXPECT_EQ(State.GameOver, 1);
    EXPECT_EQ(State.Health, 0);
    const std::vector<int32_t> frozen = WholeFrame();
    // The frame taken is the finished playing frame, pointer square included.
    EXPECT_EQ(harness::CountColour(300, 300, 10, 10, kRed), 100);
    EXPECT_EQ(harness::CountColour(0, 0, 100, 100, kOverlayColour), 100 * 100);
    harness::KeyDown(SDL_SCANCODE_D);
    harness::MouseMotion(150, 100);
    harness::ButtonDown(1);
    harness::Frames(5);
    EXPECT_EQ(State.PlayerX, 250);
    EXPECT_EQ(State.FiringPose, 0);
    EXPECT_TRUE(WholeFrame() == frozen);
}

}  // namespace
