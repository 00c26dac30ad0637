// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// SDL's log, where SDL_mixer reports, goes through the sound libraries' one log: held to a few
// lines however many come (SDL_Log, as SDL_mixer writes, is the application category), with
// control characters from file text replaced.
#include "runtime/sound/library_log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> lines;

TEST(LibraryLog, MixerMessagesAreHeldBackAndMadePrintable) {
    runtime::SetLibraryLogSink([](const char* line) { lines.emplace_back(line); });
    runtime::RouteMixerLog();
    for (int i = 0; i < 10000; ++i) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "tag \x1b[2J\r\nof song %d", i);
    }
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "held back as well");
    SDL_LogSetOutputFunction(nullptr, nullptr);
    runtime::SetLibraryLogSink(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "vexmoor: mixer error: tag ?[2J??of song 0");
}

}  // namespace
