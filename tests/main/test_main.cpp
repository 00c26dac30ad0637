// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Entry point of every test program: headless SDL drivers unless the caller chose others.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/platform/platform.h"

int main(int argc, char** argv) {
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        if (std::getenv(driver) == nullptr) runtime::platform::SetEnvironment(driver, "dummy");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
