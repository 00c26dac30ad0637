// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The media-control stand-in: command syntax and errors, and real playback of small MIDI
// files through the mixer (dummy audio driver).
#include "runtime/sound/media.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/process/process.h"
#include "runtime/sound/media_testing.h"
#include "runtime/sound/sound.h"
#include "tests/support/music_fixture.h"

namespace {

using namespace runtime;
using music_test::ScratchFolder;
using music_test::TinyMidi;
using music_test::WriteFile;

int32_t Send(const std::string& command) { return SendMediaCommand(command.c_str(), nullptr, 0); }

// The reply of a status query, or "error <code>".
std::string Status(const std::string& alias, const std::string& item) {
    char reply[64] = {};
    const int32_t error = SendMediaCommand(("status " + alias + " " + item).c_str(), reply, 64);
    return error == 0 ? std::string(reply) : "error " + std::to_string(error);
}

class MediaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        music_test::UseDummyAudio();
        WriteFile(folder_.path() / "SFX" / "Menu" / "song.mid", TinyMidi(8));
        WriteFile(folder_.path() / "other.mid", TinyMidi(8));
        WriteFile(folder_.path() / "blip.mid", TinyMidi(1, 6));  // about 30 ms
    }
    void TearDown() override { ShutdownMedia(); }

    ScratchFolder folder_;
};

struct ErrorCase {
    const char* command;
    int32_t error;
};

TEST_F(MediaTest, MalformedCommandsAndUnknownAliasesFail) {
    const ErrorCase cases[] = {
        {"", kMediaUnknownCommand},
        {"   ", kMediaUnknownCommand},
        {"jump MP3_0", kMediaUnknownCommand},
        {"open", kMediaBadSyntax},
        {"open \"song.mid type mpegvideo alias a", kMediaBadSyntax},
        {"open \"other.mid\" type mpegvideo", kMediaBadSyntax},
        {"open \"other.mid\" alias", kMediaBadSyntax},
        {"open \"other.mid\" shuffle on alias a", kMediaBadSyntax},
        {"open \"other.mid\" alias all", kMediaBadSyntax},
        {"open \"missing.mid\" type mpegvideo alias a", kMediaFileNotFound},
        {"open \"SFX\" type mpegvideo alias a", kMediaFileNotFound},
        {"play", kMediaBadSyntax},
        {"play nobody", kMediaAliasNotOpen},
        {"pause nobody", kMediaAliasNotOpen},
        {"resume nobody", kMediaAliasNotOpen},
        {"stop nobody", kMediaAliasNotOpen},
        {"close nobody", kMediaAliasNotOpen},
        {"status nobody mode", kMediaAliasNotOpen},
        {"seek nobody to 0", kMediaAliasNotOpen},
        {"setaudio nobody volume to 5", kMediaAliasNotOpen},
        {"set nobody speed 5", kMediaAliasNotOpen},
        {"status nobody", kMediaBadSyntax},
        {"setaudio nobody volume 5", kMediaBadSyntax},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(Send(c.command), c.error) << c.command;
}

TEST_F(MediaTest, ValuesAreCheckedOnAnOpenDevice) {
    ASSERT_EQ(Send("open \"other.mid\" type mpegvideo alias a"), kMediaOk);
    const ErrorCase cases[] = {
        {"setaudio a volume to loud", kMediaBadNumber},
        {"set a speed 1.5", kMediaBadNumber},
        {"play a from x", kMediaBadNumber},
        {"play a from -1", kMediaOutOfRange},
        {"seek a to -5", kMediaOutOfRange},
        {"play a from", kMediaBadSyntax},
        {"play a backwards 5", kMediaBadSyntax},
        {"set a time format ms", kMediaBadSyntax},
        {"status a colour", kMediaBadSyntax},
        {"pause a now", kMediaBadSyntax},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(Send(c.command), c.error) << c.command;
    char tiny[4] = {};
    EXPECT_EQ(SendMediaCommand("status a mode", tiny, 4), kMediaReplyTooSmall);
    EXPECT_EQ(SendMediaCommand("status a mode", nullptr, 0), kMediaReplyTooSmall);
}

// The player's own spelling: upper-case keywords, the game's backslashes, any-case alias.
TEST_F(MediaTest, PlaysPausesResumesStopsAndCloses) {
    ASSERT_EQ(Send("OPEN \"SFX\\Menu\\song.mid\" Type MPEGVIDEO ALIAS MP3_0"), kMediaOk);
    EXPECT_EQ(Status("mp3_0", "mode"), "stopped");
    EXPECT_EQ(Send("play MP3_0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "playing");
    EXPECT_EQ(Send("PAUSE mp3_0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "paused");
    EXPECT_EQ(Send("resume MP3_0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "playing");
    EXPECT_EQ(Send("pause MP3_0"), kMediaOk);
    EXPECT_EQ(Send("play MP3_0"), kMediaOk);  // play continues a paused device
    EXPECT_EQ(Status("MP3_0", "mode"), "playing");
    EXPECT_EQ(Send("stop MP3_0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "stopped");
    EXPECT_EQ(Send("play MP3_0 from 0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "playing");
    EXPECT_EQ(Send("close MP3_0"), kMediaOk);
    EXPECT_EQ(Status("MP3_0", "mode"), "error " + std::to_string(kMediaAliasNotOpen));
    EXPECT_EQ(Send("close MP3_0"), kMediaAliasNotOpen);
}

TEST_F(MediaTest, BusyAliasIsRefusedAndKeepsPlaying) {
    ASSERT_EQ(Send("open \"other.mid\" type mpegvideo alias a"), kMediaOk);
    ASSERT_EQ(Send("play a"), kMediaOk);
    EXPECT_EQ(Send("open \"SFX/Menu/song.mid\" type mpegvideo alias A"), kMediaAliasInUse);
    EXPECT_EQ(Status("a", "mode"), "playing");
}

TEST_F(MediaTest, FileThatIsNoMusicFailsToOpen) {
    std::vector<uint8_t> noise(3000);
    uint32_t x = 12345;
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    WriteFile(folder_.path() / "noise.mid", noise);
    WriteFile(folder_.path() / "empty.mid", {});
    EXPECT_EQ(Send("open \"noise.mid\" type mpegvideo alias a"), kMediaCannotOpenFile);
    EXPECT_EQ(Send("open \"empty.mid\" type mpegvideo alias a"), kMediaCannotOpenFile);
    EXPECT_EQ(Status("a", "mode"), "error " + std::to_string(kMediaAliasNotOpen));
}

TEST_F(MediaTest, OneStreamAtATime) {
    ASSERT_EQ(Send("open \"other.mid\" type mpegvideo alias a"), kMediaOk);
    ASSERT_EQ(Send("open \"SFX/Menu/song.mid\" type mpegvideo alias b"), kMediaOk);
    ASSERT_EQ(Send("play a"), kMediaOk);
    ASSERT_EQ(Send("pause a"), kMediaOk);
    ASSERT_EQ(Send("play b"), kMediaOk);
    EXPECT_EQ(Status("a", "mode"), "stopped");
    EXPECT_EQ(Status("b", "mode"), "playing");
    EXPECT_EQ(Send("close all"), kMediaOk);
    EXPECT_EQ(Send("status b mode"), kMediaAliasNotOpen);
}

TEST_F(MediaTest, VolumeSpeedAndSeekAreKept) {
    ASSERT_EQ(Send("open \"other.mid\" type mpegvideo alias a"), kMediaOk);
    EXPECT_EQ(Status("a", "volume"), "1000");
    EXPECT_EQ(Status("a", "speed"), "1000");
    EXPECT_EQ(Send("SetAudio a volume to 250"), kMediaOk);
    EXPECT_EQ(Send("set a Speed 1500"), kMediaOk);
    EXPECT_EQ(Status("a", "volume"), "250");
    EXPECT_EQ(Status("a", "speed"), "1500");
    ASSERT_EQ(Send("play a"), kMediaOk);
    EXPECT_EQ(Send("Seek a to 1200"), kMediaOk);
    EXPECT_EQ(Status("a", "mode"), "stopped");
    EXPECT_EQ(Status("a", "position"), "1200");
    EXPECT_EQ(Send("seek a to start"), kMediaOk);
    EXPECT_EQ(Status("a", "position"), "0");
}

// A finished file reports "stopped" and stays open until it is closed.
TEST_F(MediaTest, EndOfFileStopsAndStaysOpen) {
    ASSERT_EQ(Send("open \"blip.mid\" type mpegvideo alias a"), kMediaOk);
    ASSERT_EQ(Send("play a"), kMediaOk);
    std::string mode = Status("a", "mode");
    for (int wait = 0; wait < 500 && mode == "playing"; ++wait) {
        SleepFor(10);
        mode = Status("a", "mode");
    }
    EXPECT_EQ(mode, "stopped");
    EXPECT_EQ(Send("play a"), kMediaOk);  // and plays again from its start
    EXPECT_EQ(Status("a", "mode"), "playing");
}

// The effects service's mixer carries the music too, whichever opened it first.
TEST_F(MediaTest, SharesTheMixerWithTheEffects) {
    ASSERT_EQ(Send("open \"other.mid\" alias early"), kMediaOk);  // opens the mixer itself
    ASSERT_NE(PrepareSound(), 0);
    ASSERT_EQ(Send("open \"blip.mid\" alias late"), kMediaOk);
    ASSERT_EQ(Send("play late"), kMediaOk);
    EXPECT_EQ(Status("late", "mode"), "playing");
    ShutdownMedia();  // the order ShutdownRuntime uses
    ShutdownSound();
    ASSERT_NE(PrepareSound(), 0);  // and the other way round
    ASSERT_EQ(Send("open \"other.mid\" alias a"), kMediaOk);
    ASSERT_EQ(Send("play a"), kMediaOk);
    EXPECT_EQ(Status("a", "mode"), "playing");
    ShutdownMedia();
    ShutdownSound();
}

TEST_F(MediaTest, RecordingStandInReplacesTheDevices) {
    static std::string seen;
    SetMediaCommandHandler([](const char* command, char* reply, int32_t length) -> int32_t {
        seen = command;
        if (reply && length > 2) std::strcpy(reply, "42");
        return 77;
    });
    char reply[8] = {};
    EXPECT_EQ(SendMediaCommand("status x length", reply, 8), 77);
    EXPECT_EQ(seen, "status x length");
    EXPECT_STREQ(reply, "42");
    SetMediaCommandHandler(nullptr);
    EXPECT_EQ(Send("status x length"), kMediaAliasNotOpen);
}

}  // namespace
