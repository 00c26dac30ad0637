// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The display under the dummy video driver: colour conversion, clearing, opening and closing.
#include "runtime/screen/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/backbuffer/backbuffer.h"
#include "tests/support/scoped_variable.h"

namespace {

using runtime::ColourToPixel;

struct PixelCase {
    int32_t formatCode;
    int32_t depth;
    int32_t colour;
    uint32_t pixel;
};

TEST(ColourToPixel, EveryFormatCode) {
    // The colour 0x00BBGGRR with r = 0xF8, g = 0x84, b = 0x28.
    const int32_t colour = 0x002884F8;
    const PixelCase cases[] = {
        {6, 32, colour, 0x002884F8u},  // red lowest, as the colour itself
        {4, 24, colour, 0x002884F8u},
        {7, 32, colour, 0x00F88428u},  // blue lowest: X8R8G8B8
        {5, 24, colour, 0x00F88428u},
        {3, 16, colour, (0xF8u / 8 << 11) | (0x84u / 4 << 5) | (0x28u / 8)},  // 5-6-5
        {2, 16, colour, (0xF8u / 8 << 10) | (0x84u / 8 << 5) | (0x28u / 8)},  // 5-5-5
        {2, 15, colour, (0xF8u / 8 << 10) | (0x84u / 8 << 5) | (0x28u / 8)},
        {1, 8, 17, 17u},  // palette index used unchanged
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(ColourToPixel(c.colour, c.formatCode, c.depth), c.pixel)
            << "code " << c.formatCode << " depth " << c.depth;
    }
    for (const PixelCase& c : cases) {
        EXPECT_EQ(ColourToPixel(0, c.formatCode, c.depth), 0u) << "black in code " << c.formatCode;
    }
    // The game's named colours on its own screen format.
    EXPECT_EQ(ColourToPixel(255, 7, 32), 0x00FF0000u);    // red
    EXPECT_EQ(ColourToPixel(65280, 7, 32), 0x0000FF00u);  // green
    EXPECT_EQ(ColourToPixel(65535, 7, 32), 0x00FFFF00u);  // yellow
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(runtime::PrepareSprites(), 0) << SDL_GetError();
        runtime::SetFramePacing(false);
    }
    void TearDown() override { runtime::CloseGameScreen(); }
};

TEST_F(ScreenTest, OpensTheGameDisplay) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    SDL_Surface* back = runtime::BackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 800);
    EXPECT_EQ(back->h, 600);
    EXPECT_EQ(back->format->format, SDL_PIXELFORMAT_XRGB8888);
    EXPECT_EQ(runtime::ScreenPixelFormatCode(), 7);
    EXPECT_TRUE(runtime::ScreenActive());
    EXPECT_EQ(runtime::ScreenFailure(), "");
    EXPECT_STREQ(SDL_GetWindowTitle(runtime::GameWindow()), "Vexmoor 2");
    EXPECT_NE(SDL_GetWindowFlags(runtime::GameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(ScreenTest, ClearFrameFillsTheWholeBackBuffer) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    runtime::ClearFrame(255);  // red, filled by the time the buffer is fetched
    SDL_Surface* back = runtime::BackBuffer();
    const auto* pixels = static_cast<const uint32_t*>(back->pixels);
    const int stride = back->pitch / 4;
    for (int y : {0, 299, 599}) {
        for (int x : {0, 400, 799}) {
            EXPECT_EQ(pixels[y * stride + x] & 0xFFFFFF, 0xFF0000u) << x << "," << y;
        }
    }
    runtime::ClearFrame(0);
    ASSERT_EQ(runtime::BackBuffer(), back);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(pixels[y * stride + x] & 0xFFFFFF, 0u) << x << "," << y;
        }
    }
}

TEST_F(ScreenTest, CloseWithoutScreenDoesNothingAndReopenWorks) {
    runtime::CloseGameScreen();
    EXPECT_EQ(runtime::BackBuffer(), nullptr);
    EXPECT_FALSE(runtime::ScreenActive());
    runtime::ClearFrame(255);  // no screen: nothing to clear, must not crash
    runtime::PresentFrame();
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);  // closes the first
    EXPECT_NE(runtime::BackBuffer(), nullptr);
    runtime::CloseGameScreen();
    EXPECT_EQ(runtime::BackBuffer(), nullptr);
    EXPECT_EQ(runtime::ScreenPixelFormatCode(), 0);
}

TEST_F(ScreenTest, FocusLossStopsDrawingUntilRegained) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    auto pushWindowEvent = [](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(runtime::GameWindow());
        SDL_PushEvent(&event);
    };
    runtime::ClearFrame(0);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    runtime::PresentFrame();
    EXPECT_FALSE(runtime::ScreenActive());
    runtime::ClearFrame(255);  // ignored while inactive
    SDL_Surface* back = runtime::BackBuffer();
    EXPECT_EQ(static_cast<const uint32_t*>(back->pixels)[0] & 0xFFFFFF, 0u);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
    EXPECT_TRUE(runtime::ScreenActive());
    runtime::ClearFrame(255);
    EXPECT_EQ(static_cast<const uint32_t*>(runtime::BackBuffer()->pixels)[0] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ScreenTest, AwayUntilTheWindowHasTheFocusIsShownAndNotMinimised) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    struct Step {
        SDL_WindowEventID event;
        int32_t away;  // ScreenAway() after it
    };
    // Each way back needs what its way out took away; other events change nothing.
    const Step steps[] = {
        {SDL_WINDOWEVENT_MOVED, 0},     {SDL_WINDOWEVENT_FOCUS_LOST, 1},
        {SDL_WINDOWEVENT_SHOWN, 1},     {SDL_WINDOWEVENT_FOCUS_GAINED, 0},
        {SDL_WINDOWEVENT_MINIMIZED, 1}, {SDL_WINDOWEVENT_FOCUS_LOST, 1},
        {SDL_WINDOWEVENT_RESTORED, 1},  {SDL_WINDOWEVENT_FOCUS_GAINED, 0},
        {SDL_WINDOWEVENT_HIDDEN, 1},    {SDL_WINDOWEVENT_FOCUS_GAINED, 1},
        {SDL_WINDOWEVENT_SHOWN, 0},     {SDL_WINDOWEVENT_MINIMIZED, 1},
        {SDL_WINDOWEVENT_MAXIMIZED, 0}, {SDL_WINDOWEVENT_FOCUS_GAINED, 0},
    };
    for (const Step& step : steps) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = step.event;
        SDL_PushEvent(&event);
        runtime::PresentFrame();
        EXPECT_EQ(runtime::ScreenAway(), step.away) << "after window event " << int{step.event};
        EXPECT_EQ(runtime::ScreenActive(), step.away == 0) << int{step.event};
    }
    runtime::CloseGameScreen();
    EXPECT_EQ(runtime::ScreenAway(), 0);  // no screen: nobody is away from it
}

TEST_F(ScreenTest, AScreenOpenedAfterAnAwayOneIsActive) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    runtime::PresentFrame();
    ASSERT_EQ(runtime::ScreenAway(), 1);
    // Reopening hides and shows the window again; the new screen starts with the player.
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    runtime::PresentFrame();
    EXPECT_EQ(runtime::ScreenAway(), 0);
    EXPECT_TRUE(runtime::ScreenActive());
}

TEST_F(ScreenTest, ACloseRequestLeavesTheScreenToTheGame) {
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    runtime::PresentFrame();
    // The game ends itself as after Escape (input reports it); the screen stays until then.
    EXPECT_TRUE(runtime::ScreenActive());
    EXPECT_NE(runtime::BackBuffer(), nullptr);
}

}  // namespace

namespace {

TEST(WindowIcon, TakesABitmapAndRefusesOtherBytes) {
    ASSERT_NE(runtime::PrepareSprites(), 0) << SDL_GetError();
    // A 2 x 1 24-bit bitmap: one red and one see-through pixel.
    const uint8_t bitmap[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0,   0, 54, 0, 0,  0, 40, 0,
                              0,   0,   2,  0, 0, 0, 1, 0, 0,   0, 1,  0, 24, 0, 0,  0,
                              0,   0,   8,  0, 0, 0, 0, 0, 0,   0, 0,  0, 0,  0, 0,  0,
                              0,   0,   0,  0, 0, 0, 0, 0, 255, 0, 0,  0, 0,  0};
    EXPECT_EQ(runtime::SetWindowIcon(bitmap, sizeof bitmap), 1);
    const uint8_t garbage[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4};
    EXPECT_EQ(runtime::SetWindowIcon(garbage, sizeof garbage), 0);
    EXPECT_EQ(runtime::SetWindowIcon(nullptr, 0), 0);
}

}  // namespace

namespace {

TEST(ScreenFailure, OneLineNamesTheDisplayTriedAndWhatFailed) {
    struct Case {
        const char* display;
        const char* where;
    };
    const Case cases[] = {{":4711", "on DISPLAY=:4711"}, {nullptr, "DISPLAY is not set"}};
    for (const Case& c : cases) {
        runtime::ShutdownScreen();  // a fresh start, as the program's
        SDL_Quit();
        const harness::ScopedVariable driver("SDL_VIDEODRIVER", "nowhere");
        const harness::ScopedVariable display(
            "DISPLAY", c.display != nullptr ? std::optional<std::string>(c.display) : std::nullopt);
        // With DISPLAY set and no session bus, D-Bus (which SDL starts) would launch one.
        const harness::ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        EXPECT_EQ(runtime::PrepareSprites(), 0);
        EXPECT_EQ(runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2"), 0);
        const std::string failure = runtime::ScreenFailure();
        EXPECT_NE(failure.find(c.where), std::string::npos) << failure;
        EXPECT_NE(failure.find("nowhere"), std::string::npos) << failure;
        EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
        runtime::ShutdownScreen();
        SDL_Quit();
    }
}

}  // namespace
