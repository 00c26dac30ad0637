// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The music rotation steps exactly once in every frame loop iteration, playing or away.
#include <SDL.h>
#include <gtest/gtest.h>

#include "music/rotation.h"
#include "tests/support/harness.h"

namespace {

int32_t steps = 0;

bool CountStep(bool stopped) {
    ++steps;
    return stopped;
}

TEST(MusicStep, RunsOncePerIteration) {
    harness::StartGame();
    music::SetRotationHooks({CountStep, nullptr});
    struct Stretch {
        const char* what;
        int32_t frames;
        int32_t windowEvent;  // sent before the stretch; 0 none
    };
    for (const Stretch& stretch :
         {Stretch{"playing", 30, 0}, Stretch{"away", 20, SDL_WINDOWEVENT_FOCUS_LOST},
          Stretch{"back", 25, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        if (stretch.windowEvent != 0) {
            harness::WindowEvent(stretch.windowEvent);
        }
        steps = 0;
        harness::Frames(stretch.frames);
        EXPECT_EQ(steps, stretch.frames) << stretch.what;
    }
    music::SetRotationHooks({});
}

}  // namespace
