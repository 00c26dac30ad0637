// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Where no audio device exists, opening music fails quietly and the rotation keeps going.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "music/player.h"
#include "music/rotation.h"
#include "runtime/sound/media.h"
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

}  // namespace
