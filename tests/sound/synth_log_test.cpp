// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The synthesiser's log: messages are written with our prefix, and a flood of them is held
// back to a few lines, with the rest counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/sound/synth.h"
#include "runtime/sound/synth_testing.h"
#include "tests/support/music_fixture.h"

namespace {

std::vector<std::string> lines;
void Collect(const char* line) { lines.emplace_back(line); }

TEST(SynthLog, FloodIsHeldBackToAFewLines) {
    lines.clear();
    runtime::SetSynthLogSink(Collect);
    int32_t written = 0;
    for (int i = 0; i < 100000; ++i) {
        written += runtime::LogSynthMessage(2, "No preset found on channel 9") ? 1 : 0;
    }
    runtime::SetSynthLogSink(nullptr);
    EXPECT_GT(written, 0);
    EXPECT_LE(written, 10);
    EXPECT_EQ(lines.size(), static_cast<size_t>(written));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("vexmoor: synthesiser warning: No preset found", 0), 0u)
        << lines.front();
}

TEST(SynthLog, SoundFontFromTheEnvironmentComesFirst) {
    const std::string installed = runtime::FindSoundFont();
    music_test::ScratchFolder folder;
    const std::string font = (folder.path() / "mine.sf2").string();
    music_test::WriteFile(font, {'R', 'I', 'F', 'F'});
    setenv("SDL_SOUNDFONTS", ("/no/such.sf2:" + folder.path().string() + ":" + font).c_str(), 1);
    EXPECT_EQ(runtime::FindSoundFont(), font);  // the first regular file of the list
    setenv("SDL_SOUNDFONTS", "/no/such.sf2", 1);
    EXPECT_EQ(runtime::FindSoundFont(), installed);
    unsetenv("SDL_SOUNDFONTS");
}

}  // namespace
