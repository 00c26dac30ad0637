// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The event pump: in a frame the input polls read what the frame's one pump gathered; with no
// frame since a poll, the poll drains the queue itself.
#include "runtime/events/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/input/input.h"
#include "runtime/input/keys.h"
#include "runtime/screen/screen.h"
#include "tests/support/input_fixture.h"

namespace {

class EventPumpTest : public harness::InputFixture {
  protected:
    void SetUp() override {
        InputFixture::SetUp();
        runtime::SetFramePacing(false);
    }

    static void Key(SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static void Motion(int32_t dx) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = dx;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(EventPumpTest, PollsInAFrameReadWhatTheFramesPumpGathered) {
    const int32_t startX = runtime::MouseXPos();
    Key(SDL_SCANCODE_W);
    runtime::PresentFrame();
    // Queued after the frame's pump: neither poll of this frame drains the queue again.
    Key(SDL_SCANCODE_A);
    Motion(30);
    ASSERT_EQ(runtime::PollKeyboard(), 1);
    ASSERT_EQ(runtime::PollMouse(), 1);
    EXPECT_NE(runtime::KeyHeld(runtime::kKeyW), 0);
    EXPECT_EQ(runtime::KeyHeld(runtime::kKeyA), 0);
    EXPECT_EQ(runtime::MouseXPos(), startX);

    runtime::PresentFrame();
    ASSERT_EQ(runtime::PollKeyboard(), 1);
    ASSERT_EQ(runtime::PollMouse(), 1);
    EXPECT_NE(runtime::KeyHeld(runtime::kKeyA), 0) << "the next frame's pump brings it";
    EXPECT_EQ(runtime::MouseXPos(), startX + 30);
}

TEST_F(EventPumpTest, APollWithoutAFrameSinceItsLastPollDrainsTheQueue) {
    runtime::PresentFrame();
    ASSERT_EQ(runtime::PollKeyboard(), 1);  // reads the frame's pump
    Key(SDL_SCANCODE_D);
    ASSERT_EQ(runtime::PollKeyboard(), 1);  // no frame since: pumps for itself
    EXPECT_NE(runtime::KeyHeld(runtime::kKeyD), 0);
}

}  // namespace
