// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Game controllers through SDL's virtual joystick: what each control stands for, the
// trigger's pulls, the aiming stick's speed, hot-plugging and the away rule.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "runtime/input/input.h"
#include "runtime/input/keys.h"
#include "runtime/screen/screen.h"
#include "tests/support/input_fixture.h"
#include "tests/support/virtual_pad.h"

namespace {

using runtime::KeyHeld;
using runtime::kKeyA;
using runtime::kKeyD;
using runtime::kKeyEscape;
using runtime::kKeyF;
using runtime::kKeyW;
using runtime::MouseButtonHeld;

using harness::kFull;
using harness::kTriggerRest;
using harness::VirtualPad;

// The game's keys and buttons that a pad can stand for.
constexpr int32_t kGameKeys[] = {kKeyEscape, kKeyW, kKeyA, kKeyD, kKeyF};

class PadTest : public harness::InputFixture {
  protected:
    void SetUp() override {
        harness::InputFixture::SetUp();
        runtime::SetAimOptions(1.0, 1.0);
    }

    static void Poll() {
        ASSERT_EQ(runtime::PollKeyboard(), 1);
        runtime::PollMouse();
    }

    // The game keys and buttons held in this poll's snapshots.
    static std::vector<int32_t> Held() {
        std::vector<int32_t> held;
        for (const int32_t key : kGameKeys) {
            if (KeyHeld(key) != 0) held.push_back(key);
        }
        for (int32_t button = 1; button <= 3; ++button) {
            if (MouseButtonHeld(button) != 0) held.push_back(-button);
        }
        return held;
    }
};

TEST_F(PadTest, EachControlStandsForItsKeyOrButton) {
    // What a control is set to, and the key (positive set-1 code) or mouse button
    // (negative) the game then sees; none for controls the game does not use.
    struct Control {
        const char* name;
        bool isAxis;
        int32_t id;
        int16_t value;
        int16_t rest;
        std::vector<int32_t> held;
    };
    const Control controls[] = {
        {"south", false, SDL_CONTROLLER_BUTTON_A, 1, 0, {kKeyW}},
        {"north", false, SDL_CONTROLLER_BUTTON_Y, 1, 0, {kKeyF}},
        {"start", false, SDL_CONTROLLER_BUTTON_START, 1, 0, {kKeyEscape}},
        {"d-pad left", false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, 0, {kKeyA}},
        {"d-pad right", false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, 0, {kKeyD}},
        {"left shoulder", false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, 0, {-2}},
        {"right shoulder", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, 0, {-2}},
        {"east", false, SDL_CONTROLLER_BUTTON_B, 1, 0, {}},
        {"west", false, SDL_CONTROLLER_BUTTON_X, 1, 0, {}},
        {"back", false, SDL_CONTROLLER_BUTTON_BACK, 1, 0, {}},
        {"d-pad up", false, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, 0, {}},
        {"left stick left", true, SDL_CONTROLLER_AXIS_LEFTX, -kFull, 0, {kKeyA}},
        {"left stick right", true, SDL_CONTROLLER_AXIS_LEFTX, kFull, 0, {kKeyD}},
        {"left stick a little right", true, SDL_CONTROLLER_AXIS_LEFTX, 9000, 0, {}},
        {"left stick up", true, SDL_CONTROLLER_AXIS_LEFTY, -kFull, 0, {}},
        {"left trigger", true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull, kTriggerRest, {-2}},
        {"right trigger", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull, kTriggerRest, {-1}},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    for (const Control& c : controls) {
        const auto set = [&](int16_t value) {
            if (c.isAxis) {
                pad.Axis(static_cast<SDL_GameControllerAxis>(c.id), value);
            } else {
                pad.Button(static_cast<SDL_GameControllerButton>(c.id), value != 0);
            }
        };
        set(c.value);
        Poll();
        EXPECT_EQ(Held(), c.held) << c.name;
        Poll();
        EXPECT_EQ(Held(), c.held) << c.name << ", held on";
        set(c.rest);
        Poll();
        Poll();
        EXPECT_EQ(Held(), std::vector<int32_t>{}) << c.name << ", let go";
    }
}

TEST_F(PadTest, EachPullOfTheRightTriggerIsOnePress) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    // Raw virtual axis values (-32768 rest .. 32767 full) before a poll, and the left button
    // the poll reports: on past half way, off again only below a quarter.
    struct Step {
        std::vector<int16_t> values;
        int32_t held;
    };
    const Step steps[] = {
        {{kFull}, 1},
        {{-8000}, 1},                // 30 % pulled: still held
        {{-24000}, 0},               // 13 %: let go
        {{-8000}, 0},                // 30 % again: not a new pull
        {{kFull, kTriggerRest}, 1},  // pulled and let go between two polls
        {{}, 0},
        {{kFull, kTriggerRest, kFull, kTriggerRest}, 1},  // two pulls: the poll holds once
        {{}, 0},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        for (const int16_t value : steps[k].values) {
            pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value);
        }
        Poll();
        EXPECT_EQ(MouseButtonHeld(1), steps[k].held) << "step " << k;
    }
}

TEST_F(PadTest, TheRightStickAimsAtItsSpeedInScreenWidthsPerSecond) {
    struct Aim {
        double mouseSensitivity;  // has no say over the pads
        double padAimSpeed;
        SDL_GameControllerAxis axis;
        int16_t value;
        int32_t polls;      // sixtieths of a second
        double deflection;  // of the stick's travel beyond its dead zone
    };
    const double half = 0.5;
    const int16_t halfway = static_cast<int16_t>(8000 + half * (32767 - 8000));
    const Aim cases[] = {
        {1.0, 1.0, SDL_CONTROLLER_AXIS_RIGHTX, kFull, 30, 1.0},
        {1.0, 1.0, SDL_CONTROLLER_AXIS_RIGHTX, -kFull, 30, -1.0},
        {1.0, 1.0, SDL_CONTROLLER_AXIS_RIGHTY, kFull, 15, 1.0},
        {1.0, 0.5, SDL_CONTROLLER_AXIS_RIGHTX, kFull, 30, 1.0},
        {3.0, 2.0, SDL_CONTROLLER_AXIS_RIGHTY, -kFull, 6, -1.0},
        {1.0, 1.0, SDL_CONTROLLER_AXIS_RIGHTX, halfway, 30, half * half},
        {1.0, 1.0, SDL_CONTROLLER_AXIS_RIGHTX, 7000, 30, 0.0},  // inside the dead zone
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    for (const Aim& c : cases) {
        runtime::SetAimOptions(c.mouseSensitivity, c.padAimSpeed);
        runtime::PlaceMouse(400, 300);
        Poll();
        pad.Axis(c.axis, c.value);
        for (int32_t poll = 0; poll < c.polls; ++poll) {
            Poll();
        }
        pad.Axis(c.axis, 0);
        Poll();
        const double moved = 800.0 * c.padAimSpeed * c.deflection * c.polls / 60.0;
        const bool across = c.axis == SDL_CONTROLLER_AXIS_RIGHTX;
        EXPECT_NEAR(runtime::MouseXPos(), across ? 400 + moved : 400, 1.0) << c.value;
        EXPECT_NEAR(runtime::MouseYPos(), across ? 300 : 300 + moved, 1.0) << c.value;
    }
    // A full second at full tilt crosses the whole screen.
    runtime::SetAimOptions(1.0, 1.0);
    runtime::PlaceMouse(0, 300);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, kFull);
    for (int32_t poll = 0; poll < 60; ++poll) {
        Poll();
    }
    EXPECT_EQ(runtime::MouseXPos(), 799);
}

TEST_F(PadTest, PadsComeAndGoWhileThePlayGoesOn) {
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{});
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    ASSERT_TRUE(first->Plugged() && second.Plugged()) << SDL_GetError();
    first->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    Poll();
    EXPECT_EQ(Held(), (std::vector<int32_t>{kKeyW, kKeyD}));  // both pads count
    first.reset();                                            // unplugged while D was held
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{kKeyW});
    second.Button(SDL_CONTROLLER_BUTTON_A, false);
    VirtualPad third;  // plugged in during play
    third.Button(SDL_CONTROLLER_BUTTON_START, true);
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{kKeyEscape});
}

TEST_F(PadTest, PadsAreNotReadWhileTheWindowIsAway) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Poll();
    ASSERT_EQ(Held(), std::vector<int32_t>{kKeyA});
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{}) << "away";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{}) << "what was pressed away stays unseen";
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Poll();
    EXPECT_EQ(Held(), std::vector<int32_t>{kKeyW});
}

}  // namespace
