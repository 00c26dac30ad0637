// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The MP3_* procedures: the exact command texts, how replies become results, the quoted
// name refusal, the time text, and real playback through the media service.
#include "music/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/sound/media.h"
#include "runtime/sound/media_testing.h"
#include "tests/support/music_fixture.h"

namespace {

using namespace music;
using music_test::ScratchFolder;

// Records every command and answers with a scripted reply and code.
struct Recorder {
    std::vector<std::string> commands;
    std::vector<int32_t> replyLengths;
    std::string reply;
    int32_t code = 0;
};
Recorder recorder;

int32_t Record(const char* command, char* reply, int32_t length) {
    recorder.commands.emplace_back(command);
    recorder.replyLengths.push_back(length);
    if (reply && length > 0 && recorder.code == 0) {
        std::memcpy(reply, recorder.reply.c_str(), recorder.reply.size() + 1);
    }
    return recorder.code;
}

class RecordedPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder = Recorder{};
        runtime::SetMediaCommandHandler(Record);
    }
    void TearDown() override { runtime::SetMediaCommandHandler(nullptr); }
};

struct CommandCase {
    std::function<void()> call;
    const char* command;
    int32_t replyLength;
};

TEST_F(RecordedPlayerTest, CommandsAreBuiltFromTheLiterals) {
    const CommandCase cases[] = {
        {[] { MP3_Load(0, "SFX\\Menu\\a b.mid"); },
         "OPEN \"SFX\\Menu\\a b.mid\" Type MPEGVIDEO ALIAS MP3_0", 0},
        {[] { MP3_Play(7); }, "play MP3_7", 0},
        {[] { MP3_PlayFromStart(3); }, "play MP3_3 from 0", 0},
        {[] { MP3_PlayRange(1, 500, 9000); }, "play MP3_1 from 500 to 9000", 0},
        {[] { MP3_Pause(-2); }, "pause MP3_-2", 0},
        {[] { MP3_Resume(0); }, "resume MP3_0", 0},
        {[] { MP3_Stop(12); }, "stop MP3_12", 0},
        {[] { MP3_Close(0); }, "close MP3_0", 0},
        {[] { MP3_SetVolume(0, -5); }, "SetAudio MP3_0 volume to -5", 0},
        {[] { MP3_SetSpeed(2, 1500); }, "set MP3_2 Speed 1500", 0},
        {[] { MP3_Seek(0, 61000); }, "Seek MP3_0 to 61000", 0},
        {[] { MP3_Status(4); }, "status MP3_4 mode", 260},
        {[] { MP3_GetVolume(0); }, "status MP3_0 volume", 260},
        {[] { MP3_GetSpeed(0); }, "status MP3_0 Speed", 260},
        {[] { MP3_GetLength(0); }, "status MP3_0 length", 260},
        {[] { MP3_GetPosition(0); }, "status MP3_0 position", 260},
    };
    for (const CommandCase& c : cases) {
        recorder.commands.clear();
        recorder.replyLengths.clear();
        c.call();
        ASSERT_EQ(recorder.commands.size(), 1u) << c.command;
        EXPECT_EQ(recorder.commands[0], c.command);
        EXPECT_EQ(recorder.replyLengths[0], c.replyLength) << c.command;
    }
}

TEST_F(RecordedPlayerTest, ResultsComeFromTheServiceCode) {
    recorder.code = 263;
    EXPECT_EQ(MP3_Load(0, "x.mid"), 0);
    EXPECT_EQ(MP3_Play(0), 263);
    EXPECT_EQ(MP3_Close(0), 263);
    EXPECT_EQ(MP3_Seek(0, 5), 263);
    recorder.code = 0;
    EXPECT_EQ(MP3_Load(0, "x.mid"), 1);
    EXPECT_EQ(MP3_Play(0), 0);
}

struct ReplyCase {
    const char* reply;
    int32_t code;
    int32_t status;
};

TEST_F(RecordedPlayerTest, ModeReplyIsComparedWhole) {
    const ReplyCase cases[] = {
        {"playing", 0, 1},  {"paused", 0, -1},   {"stopped", 0, 0}, {"seeking", 0, 0},
        {"Playing", 0, 0},  {"playing ", 0, 0},  {"", 0, 0},        {"playing", 5, 0},
        {"paused", 263, 0}, {"not ready", 0, 0},
    };
    for (const ReplyCase& c : cases) {
        recorder.reply = c.reply;
        recorder.code = c.code;
        EXPECT_EQ(MP3_Status(0), c.status) << '"' << c.reply << "\" code " << c.code;
    }
}

TEST_F(RecordedPlayerTest, NumericRepliesAreRead) {
    const ReplyCase cases[] = {
        {"1000", 0, 1000}, {"  42ms", 0, 42}, {"-7", 0, -7},
        {"fast", 0, 0},    {"", 0, 0},        {"500", 263, 0},  // a failed query leaves the blanks
    };
    for (const ReplyCase& c : cases) {
        recorder.reply = c.reply;
        recorder.code = c.code;
        EXPECT_EQ(MP3_GetVolume(0), c.status) << c.reply;
        EXPECT_EQ(MP3_GetSpeed(0), c.status) << c.reply;
        EXPECT_EQ(MP3_GetLength(0), c.status) << c.reply;
        EXPECT_EQ(MP3_GetPosition(0), c.status) << c.reply;
    }
}

TEST_F(RecordedPlayerTest, NameWithQuoteIsRefusedUnsent) {
    EXPECT_EQ(MP3_Load(0, "a.mid\" alias MP3_9 \"b.mid"), 0);
    EXPECT_EQ(MP3_Load(0, "\""), 0);
    EXPECT_TRUE(recorder.commands.empty());
}

TEST(PlayerTimeTest, FormatTime) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00:00:00"},        {999, "00:00:00"},       {5000, "00:00:05"},
        {59999, "00:00:59"},    {60000, "00:01:00"},     {3723000, "01:02:03"},
        {86400000, "24:00:00"}, {360000000, "10:00:00"}, {2147483647, "59:31:23"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(MP3_FormatTime(ms), text) << ms;
}

class PlayerPlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        music_test::UseDummyAudio();
        music_test::WriteFile(folder_.path() / "SFX" / "Menu" / "song.mid",
                              music_test::TinyMidi(8));
    }
    void TearDown() override { runtime::ShutdownMedia(); }

    // Open, play, pause, close on one slot, with the status after each step.
    static void PlayThrough(int32_t slot, const std::string& file) {
        ASSERT_EQ(MP3_Load(slot, file), 1) << file;
        EXPECT_EQ(MP3_Status(slot), 0);
        EXPECT_EQ(MP3_Play(slot), 0);
        EXPECT_EQ(MP3_Status(slot), 1);
        EXPECT_EQ(MP3_Pause(slot), 0);
        EXPECT_EQ(MP3_Status(slot), -1);
        EXPECT_EQ(MP3_Resume(slot), 0);
        EXPECT_EQ(MP3_Status(slot), 1);
        EXPECT_EQ(MP3_Close(slot), 0);
        EXPECT_EQ(MP3_Status(slot), 0);
    }

    ScratchFolder folder_;
};

TEST_F(PlayerPlaybackTest, OpenPlayPauseClose) { PlayThrough(0, "SFX\\Menu\\song.mid"); }

TEST_F(PlayerPlaybackTest, ShippedSongsPlay) {
    const std::vector<std::string> songs = music_test::ShippedSongs();
    if (songs.empty()) GTEST_SKIP() << "no songs in SFX/ yet";
    for (const std::string& song : songs) {
        PlayThrough(0, (music_test::RepositoryRoot() / "SFX" / "Menu" / song).string());
    }
}

TEST_F(PlayerPlaybackTest, FailuresComeBackAsResults) {
    EXPECT_EQ(MP3_Status(0), 0);  // never opened
    EXPECT_NE(MP3_Play(0), 0);
    EXPECT_NE(MP3_Close(0), 0);
    EXPECT_EQ(MP3_GetVolume(0), 0);
    EXPECT_EQ(MP3_Load(0, "SFX\\Menu\\missing.mid"), 0);
    EXPECT_EQ(MP3_Load(0, "SFX\\Menu\\"), 0);
    ASSERT_EQ(MP3_Load(0, "SFX\\Menu\\song.mid"), 1);
    ASSERT_EQ(MP3_Play(0), 0);
    EXPECT_EQ(MP3_Load(0, "SFX\\Menu\\song.mid"), 0);  // the slot is busy
    EXPECT_EQ(MP3_Status(0), 1);                       // and keeps playing
    EXPECT_EQ(MP3_GetVolume(0), 1000);
    EXPECT_EQ(MP3_SetVolume(0, 300), 0);
    EXPECT_EQ(MP3_GetVolume(0), 300);
}

}  // namespace
