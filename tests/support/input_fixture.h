// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A fixture for the input service on its own: an open, active 800 x 600 screen on the dummy
// driver with keyboard, mouse and pads set up, and nothing queued.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"

namespace harness {

class InputFixture : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(runtime::PrepareSprites(), 0);
        ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "t"), 1);
        ASSERT_NE(runtime::PrepareKeyboard(), 0);
        ASSERT_NE(runtime::PrepareMouse(), 0);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
    }

    void TearDown() override {
        runtime::ShutdownInput();
        runtime::ShutdownScreen();
        SDL_Quit();
    }

    // A window event (focus, minimising, showing) as the window manager sends it.
    static void WindowEvent(SDL_WindowEventID kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

}  // namespace harness
