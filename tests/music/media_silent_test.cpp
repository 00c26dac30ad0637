// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Where no audio device exists, opening music fails quietly and the rotation keeps going.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "music/player.h"
#include "music/rotation.h"
#include "runtime/sound/media.h"
#include "runtime/sound/mixer_library_testing.h"
#include "runtime/sound/sound.h"
#include "tests/support/music_fixture.h"

namespace {

TEST(MediaSilentTest, NoAudioDeviceFailsQuietly) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);  // this program only
    music_test::ScratchFolder folder;
    music_test::WriteFile(folder.path() / "SFX" / "Menu" / "a.mid", music_test::TinyMidi(4));
    EXPECT_EQ(runtime::SendMediaCommand("open \"SFX/Menu/a.mid\" alias a", nullptr, 0),
              runtime::kMediaNoAudioDevice);
    EXPECT_EQ(music::MP3_Load(0, "SFX\\Menu\\a.mid"), 0);
    for (int frame = 0; frame < 100; ++frame) music::BackgroundMusicStep();
    EXPECT_EQ(music::MP3_Status(0), 0);
    runtime::ShutdownMedia();
}

// Without SDL_mixer's library it is the same, for a song played while start-up's mixer was
// still to open as well: that song stops once the library is found missing.
TEST(MediaSilentTest, MissingMixerLibraryFailsQuietly) {
    runtime::UseMixerLibraryName("libvexmoor-no-such-mixer.so.0");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    music_test::ScratchFolder folder;
    music_test::WriteFile(folder.path() / "SFX" / "Menu" / "a.mid", music_test::TinyMidi(4));
    runtime::PrepareSoundAhead();
    music::MP3_Load(0, "SFX\\Menu\\a.mid");
    music::MP3_Play(0);
    for (int wait = 0; wait < 5000 && music::MP3_Status(0) != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(music::MP3_Status(0), 0);
    EXPECT_EQ(runtime::SendMediaCommand("open \"SFX/Menu/a.mid\" alias b", nullptr, 0),
              runtime::kMediaNoAudioDevice);
    EXPECT_EQ(runtime::PrepareSound(), 0);
    runtime::ShutdownMedia();
    runtime::ShutdownSound();
}

}  // namespace
