// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Keyboard and mouse through SDL's event queue: snapshots, taps, the clamped cursor, focus
// loss and the scan code table.
#include "runtime/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

#include "runtime/input/input_events.h"
#include "runtime/input/keys.h"
#include "runtime/screen/screen.h"
#include "tests/support/input_fixture.h"

namespace {

using runtime::KeyHeld;
using runtime::KeyTapped;
using runtime::kKeyA;
using runtime::kKeyD;
using runtime::kKeyEscape;
using runtime::kKeyF;
using runtime::kKeyW;
using runtime::PollKeyboard;
using runtime::PollMouse;

class InputTest : public harness::InputFixture {
  protected:
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static void Key(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        Push(event);
    }

    static void Motion(int32_t dx, int32_t dy) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        Push(event);
    }

    static void Button(Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(event);
    }

    static void Focus(bool gained) {
        WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    }

    // A fresh input service on the same screen, as at program start.
    static void RestartInput() {
        runtime::ShutdownInput();
        ASSERT_NE(runtime::PrepareKeyboard(), 0);
        ASSERT_NE(runtime::PrepareMouse(), 0);
    }
};

TEST_F(InputTest, HoldingWIsTappedOnceInTheFrameAfterTheRelease) {
    Key(SDL_SCANCODE_W, true);
    for (int32_t frame = 0; frame < 4; ++frame) {
        ASSERT_EQ(PollKeyboard(), 1);
        EXPECT_EQ(KeyHeld(kKeyW), 128) << frame;
        EXPECT_EQ(KeyTapped(kKeyW), 0) << frame;
    }
    Key(SDL_SCANCODE_W, false);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(kKeyW), 0);
    EXPECT_EQ(KeyTapped(kKeyW), 1);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyTapped(kKeyW), 0);  // reported once only
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenPollsIsNeverSeen) {
    ASSERT_EQ(PollKeyboard(), 1);
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_W, false);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(kKeyW), 0);
    EXPECT_EQ(KeyTapped(kKeyW), 0);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyTapped(kKeyW), 0);
}

TEST_F(InputTest, TappedWithoutAnEarlierHeldQueryIsNotReported) {
    Key(SDL_SCANCODE_F, true);
    ASSERT_EQ(PollKeyboard(), 1);
    Key(SDL_SCANCODE_F, false);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyTapped(kKeyF), 0);  // nobody asked while F was down
}

TEST_F(InputTest, AnyKeyQueries) {
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(-1), 0);
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_D, true);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(-1), 1);
    EXPECT_EQ(KeyHeld(0xCB), 128);
    EXPECT_EQ(KeyHeld(kKeyD), 128);
    EXPECT_EQ(KeyTapped(-1), 0);  // arms both
    Key(SDL_SCANCODE_LEFT, false);
    Key(SDL_SCANCODE_D, false);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(-1), 0);
    EXPECT_EQ(KeyTapped(-1), 1);
    EXPECT_EQ(KeyTapped(0xCB), 0);  // -1 cleared every key's memory, not just the first
    EXPECT_EQ(KeyTapped(kKeyD), 0);
}

TEST_F(InputTest, CodesOutsideTheSnapshotAnswerZero) {
    Key(SDL_SCANCODE_W, true);
    ASSERT_EQ(PollKeyboard(), 1);
    for (const int32_t code : {-2, 256, 1000, INT32_MIN}) {
        EXPECT_EQ(KeyHeld(code), 0) << code;
        EXPECT_EQ(KeyTapped(code), 0) << code;
    }
}

TEST_F(InputTest, EveryQueryIsZeroBeforeTheFirstPollAndASecondPrepareChangesNothing) {
    Key(SDL_SCANCODE_W, true);
    SDL_PumpEvents();
    EXPECT_EQ(KeyHeld(kKeyW), 0);
    EXPECT_EQ(KeyHeld(-1), 0);
    EXPECT_EQ(KeyTapped(kKeyW), 0);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(kKeyW), 128);
    EXPECT_NE(runtime::PrepareKeyboard(), 0);
    EXPECT_EQ(KeyHeld(kKeyW), 128);  // still the acquired device with its snapshot
}

TEST_F(InputTest, CursorStaysInsideTheScreen) {
    Motion(-5000, -5000);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 0);
    EXPECT_EQ(runtime::MouseYPos(), 0);
    Motion(300, 200);
    Motion(700, 500);  // both summed in one poll
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 799);
    EXPECT_EQ(runtime::MouseYPos(), 599);
    Motion(-1, -1);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 798);
    EXPECT_EQ(runtime::MouseYPos(), 598);
}

TEST_F(InputTest, PlaceMouseIsUncheckedUntilThePollClampsIt) {
    runtime::PlaceMouse(100, 550);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 100);
    EXPECT_EQ(runtime::MouseYPos(), 550);
    runtime::PlaceMouse(INT32_MAX, -7);
    EXPECT_EQ(runtime::MouseXPos(), INT32_MAX);
    EXPECT_EQ(runtime::MouseYPos(), -7);
    Motion(10, 0);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 799);
    EXPECT_EQ(runtime::MouseYPos(), 0);
}

TEST_F(InputTest, ButtonsFollowTheirEvents) {
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);  // not before the poll
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(2), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(3), 0);
    EXPECT_EQ(runtime::MouseButtonHeld(0), 0);
    EXPECT_EQ(runtime::MouseButtonHeld(4), 0);
    Button(SDL_BUTTON_LEFT, false);
    Button(SDL_BUTTON_MIDDLE, true);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);
    EXPECT_EQ(runtime::MouseButtonHeld(2), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(3), 1);
}

TEST_F(InputTest, FocusLossReleasesEverythingAndTheCursorContinuesAfterwards) {
    Motion(120, 80);
    Button(SDL_BUTTON_LEFT, true);
    Key(SDL_SCANCODE_A, true);
    ASSERT_EQ(PollMouse(), 1);
    ASSERT_EQ(PollKeyboard(), 1);
    ASSERT_EQ(runtime::MouseButtonHeld(1), 1);

    Focus(false);
    EXPECT_EQ(PollMouse(), 0);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);
    EXPECT_EQ(runtime::MouseXPos(), 120);
    EXPECT_EQ(runtime::MouseYPos(), 80);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(kKeyA), 0);

    // Motion and a press that arrive while away are not ours, even when the focus comes back
    // before the next poll.
    Motion(50, 50);
    Button(SDL_BUTTON_LEFT, true);
    Focus(true);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 120);
    EXPECT_EQ(runtime::MouseYPos(), 80);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);
    // SDL drops motion queued behind a focus change, so new motion follows that poll.
    Motion(5, -5);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseXPos(), 125);
    EXPECT_EQ(runtime::MouseYPos(), 75);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);
}

TEST_F(InputTest, AButtonPressedAndReleasedBetweenPollsIsHeldForOnePoll) {
    const std::pair<Uint8, int32_t> buttons[] = {
        {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3}};
    for (const auto& [sdl, number] : buttons) {
        ASSERT_EQ(PollMouse(), 1);
        Button(sdl, true);
        Button(sdl, false);
        ASSERT_EQ(PollMouse(), 1);
        EXPECT_EQ(runtime::MouseButtonHeld(number), 1) << number;
        ASSERT_EQ(PollMouse(), 1);
        EXPECT_EQ(runtime::MouseButtonHeld(number), 0) << number << ": reported once only";
        for (int32_t other = 1; other <= 3; ++other) {
            EXPECT_EQ(runtime::MouseButtonHeld(other), 0) << number << " lit " << other;
        }
    }
}

TEST_F(InputTest, AButtonReleasedAndPressedAgainBetweenPollsStaysHeld) {
    Button(SDL_BUTTON_LEFT, true);
    ASSERT_EQ(PollMouse(), 1);
    Button(SDL_BUTTON_LEFT, false);
    Button(SDL_BUTTON_LEFT, true);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 1);
    Button(SDL_BUTTON_LEFT, false);
    ASSERT_EQ(PollMouse(), 1);
    EXPECT_EQ(runtime::MouseButtonHeld(1), 0);
}

TEST_F(InputTest, ACloseRequestHoldsEscapeFromTheNextPollOn) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    for (const SDL_Event& request : {quit, close}) {
        RestartInput();
        ASSERT_EQ(PollKeyboard(), 1);
        EXPECT_EQ(KeyHeld(kKeyEscape), 0);
        Push(request);
        ASSERT_EQ(PollKeyboard(), 1);
        EXPECT_EQ(KeyHeld(kKeyEscape), 128) << request.type;
        EXPECT_EQ(KeyHeld(kKeyW), 0) << request.type;
        // Held for good, also when the window has lost the focus meanwhile.
        Focus(false);
        for (int32_t poll = 0; poll < 3; ++poll) {
            ASSERT_EQ(PollKeyboard(), 1);
            EXPECT_EQ(KeyHeld(kKeyEscape), 128) << request.type << " poll " << poll;
        }
        Focus(true);
    }
}

TEST_F(InputTest, EveryWayOfLeavingTheWindowReleasesWhatWasHeld) {
    struct Leaving {
        SDL_WindowEventID away;
        SDL_WindowEventID back;
    };
    const Leaving cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                             {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                             {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const Leaving& c : cases) {
        Key(SDL_SCANCODE_D, true);
        Button(SDL_BUTTON_RIGHT, true);
        ASSERT_EQ(PollKeyboard(), 1);
        ASSERT_EQ(PollMouse(), 1);
        ASSERT_EQ(KeyHeld(kKeyD), 128);
        WindowEvent(c.away);
        EXPECT_EQ(PollMouse(), 0) << c.away;
        ASSERT_EQ(PollKeyboard(), 1);
        EXPECT_EQ(KeyHeld(kKeyD), 0) << c.away;
        EXPECT_EQ(runtime::MouseButtonHeld(2), 0) << c.away;
        WindowEvent(c.back);
        EXPECT_EQ(PollMouse(), 1) << c.back;
        EXPECT_EQ(runtime::MouseButtonHeld(2), 0) << c.back;
        Key(SDL_SCANCODE_D, false);
        Button(SDL_BUTTON_RIGHT, false);
        ASSERT_EQ(PollKeyboard(), 1);
    }
}

TEST_F(InputTest, EscapeAndTheGameKeysReachTheirCodes) {
    Key(SDL_SCANCODE_ESCAPE, true);
    ASSERT_EQ(PollKeyboard(), 1);
    EXPECT_EQ(KeyHeld(kKeyEscape), 128);
    EXPECT_EQ(KeyHeld(kKeyW), 0);
}

TEST(ScanCodeTableTest, MapsKeysToTheirSetOneCodes) {
    const std::pair<SDL_Scancode, uint8_t> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_TAB, 15},        {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},          {SDL_SCANCODE_D, 32},
        {SDL_SCANCODE_F, 33},          {SDL_SCANCODE_LSHIFT, 42},     {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F11, 87},        {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& [sdl, code] : cases) {
        EXPECT_EQ(runtime::ScanCodeFromSdl(sdl), code) << SDL_GetScancodeName(sdl);
    }
    EXPECT_EQ(runtime::ScanCodeFromSdl(-1), 0);
    EXPECT_EQ(runtime::ScanCodeFromSdl(SDL_NUM_SCANCODES), 0);
}

TEST(ScanCodeTableTest, CoversTheKeyboardWithoutSharedCodes) {
    std::map<uint8_t, int32_t> owner;
    int32_t mapped = 0;
    for (int32_t sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        const uint8_t code = runtime::ScanCodeFromSdl(sdl);
        if (code == 0) {
            continue;
        }
        ++mapped;
        const auto [it, fresh] = owner.emplace(code, sdl);
        EXPECT_TRUE(fresh) << "code " << int{code} << " for both "
                           << SDL_GetScancodeName(static_cast<SDL_Scancode>(it->second)) << " and "
                           << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
    }
    // Every key from A to F12 has a code except the ISO hash key, which Linux reports as
    // backslash.
    for (int32_t sdl = SDL_SCANCODE_A; sdl <= SDL_SCANCODE_F12; ++sdl) {
        if (sdl == SDL_SCANCODE_NONUSHASH) {
            continue;
        }
        EXPECT_NE(runtime::ScanCodeFromSdl(sdl), 0)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
    }
    EXPECT_GE(mapped, 104);  // a full PC keyboard
}

}  // namespace
