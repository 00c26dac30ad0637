// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The background-music rotation over scratch folders of small songs: the commands it sends
// each frame, the pick rules, F, and real playback.
#include "music/rotation.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "music/player.h"
#include "music/rotation_testing.h"
#include "runtime/files/files.h"
#include "runtime/input/input.h"
#include "runtime/input/input_events.h"
#include "runtime/process/process.h"
#include "runtime/sound/media.h"
#include "runtime/sound/media_testing.h"
#include "tests/support/music_fixture.h"

namespace {

using music::BackgroundMusicStep;
using music::MusicRotationState;
using music_test::ScratchFolder;
using music_test::TinyMidi;
using music_test::WriteFile;

// A stand-in device that reports a fixed mode and records what it is sent.
struct Recorder {
    std::vector<std::string> commands;
    std::string mode = "stopped";
    int32_t statusCode = 0;
};
Recorder recorder;

int32_t Record(const char* command, char* reply, int32_t length) {
    recorder.commands.emplace_back(command);
    if (!reply) return 0;
    if (recorder.statusCode != 0) return recorder.statusCode;
    std::strncpy(reply, recorder.mode.c_str(), static_cast<size_t>(length));
    return 0;
}

const std::string kStatus = "status MP3_0 mode";
const std::string kClose = "close MP3_0";
const std::string kPlay = "play MP3_0";
std::string OpenOf(const std::string& song) {
    return "OPEN \"SFX\\Menu\\" + song + "\" Type MPEGVIDEO ALIAS MP3_0";
}

// The names in "SFX" in the order the listing gives them.
std::vector<std::string> ListedSongs() {
    std::vector<std::string> names;
    runtime::ListDirectory(2, "SFX\\", "*.mid");
    while (runtime::NextDirEntry(2)) names.push_back(runtime::DirEntryName(2));
    return names;
}

// Songs under the same names in both folders, with a stray file the pattern skips.
void MakeSongs(const std::filesystem::path& root, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = "song" + std::to_string(i) + ".mid";
        WriteFile(root / "SFX" / name, TinyMidi(8));
        WriteFile(root / "SFX" / "Menu" / name, TinyMidi(8));
    }
    WriteFile(root / "SFX" / "notes.txt", {'x'});
}

// F goes down in one frame and up in the next; each poll is followed by a step.
void TapSkipKeyAcrossTwoSteps() {
    runtime::InputKeyEvent(SDL_SCANCODE_F, true);
    runtime::PollKeyboard();
    BackgroundMusicStep();
    runtime::InputKeyEvent(SDL_SCANCODE_F, false);
    runtime::PollKeyboard();
    BackgroundMusicStep();
}

class RotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        music_test::UseDummyAudio();
        music::ResetMusicRotation();
        runtime::SeedRandom(20260101);
        runtime::PrepareKeyboard();
        runtime::PollKeyboard();
        recorder = Recorder{};
    }
    void TearDown() override {
        runtime::SetMediaCommandHandler(nullptr);
        runtime::ShutdownMedia();
    }
    static void Record() { runtime::SetMediaCommandHandler(::Record); }

    ScratchFolder folder_;
};

TEST_F(RotationTest, PicksPastTheListingReplayThePreviousSong) {
    MakeSongs(folder_.path(), 2);
    const std::vector<std::string> listed = ListedSongs();
    ASSERT_EQ(listed.size(), 2u);
    Record();
    std::string previous;
    int32_t lowest = 99, highest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        recorder.commands.clear();
        BackgroundMusicStep();
        const music::RotationState& state = MusicRotationState();
        lowest = std::min(lowest, state.SongPick);
        highest = std::max(highest, state.SongPick);
        if (state.SongPick <= 2) previous = listed[static_cast<size_t>(state.SongPick - 1)];
        EXPECT_EQ(state.SongFile, previous);
        EXPECT_EQ(state.SongCounter, 0);
        const std::vector<std::string> expected = {kStatus, kClose, OpenOf(previous), kPlay};
        ASSERT_EQ(recorder.commands, expected) << "frame " << frame;
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 23);
}

TEST_F(RotationTest, PlayingOrPausedSlotIsLeftAlone) {
    MakeSongs(folder_.path(), 1);
    Record();
    for (const char* mode : {"playing", "paused"}) {
        recorder.mode = mode;
        recorder.commands.clear();
        BackgroundMusicStep();
        EXPECT_EQ(recorder.commands, std::vector<std::string>{kStatus}) << mode;
    }
    // A query that fails counts as stopped.
    recorder.mode = "playing";
    recorder.statusCode = 263;
    recorder.commands.clear();
    BackgroundMusicStep();
    EXPECT_EQ(recorder.commands.size(), 4u);
}

TEST_F(RotationTest, SkipKeyClosesTheSlot) {
    Record();
    recorder.mode = "playing";
    TapSkipKeyAcrossTwoSteps();
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{kStatus, kStatus, kClose}));
    recorder.commands.clear();
    runtime::PollKeyboard();
    BackgroundMusicStep();
    EXPECT_EQ(recorder.commands, std::vector<std::string>{kStatus});  // once per tap
}

TEST_F(RotationTest, WithoutMusicTheEmptyNameIsOpenedAndFails) {
    Record();
    BackgroundMusicStep();
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{kStatus, kClose, OpenOf(""), kPlay}));
    runtime::SetMediaCommandHandler(nullptr);
    std::filesystem::create_directories(folder_.path() / "SFX" / "Menu");
    for (int frame = 0; frame < 50; ++frame) BackgroundMusicStep();
    TapSkipKeyAcrossTwoSteps();  // F with nothing playing changes nothing
    EXPECT_EQ(MusicRotationState().SongFile, "");
    EXPECT_EQ(music::MP3_Status(0), 0);
}

TEST_F(RotationTest, PlaysRealSongsAndSkipsThem) {
    MakeSongs(folder_.path(), 23);  // every pick lands on a song
    BackgroundMusicStep();
    const std::string first = MusicRotationState().SongFile;
    EXPECT_NE(first, "");
    EXPECT_EQ(music::MP3_Status(0), 1);
    BackgroundMusicStep();  // still playing: nothing changes
    EXPECT_EQ(MusicRotationState().SongFile, first);
    TapSkipKeyAcrossTwoSteps();
    EXPECT_EQ(music::MP3_Status(0), 0);
    BackgroundMusicStep();
    EXPECT_EQ(music::MP3_Status(0), 1);
}

TEST_F(RotationTest, ChosenNameMissingFromMenuFails) {
    WriteFile(folder_.path() / "SFX" / "lonely.mid", TinyMidi(8));
    for (int frame = 0; frame < 200; ++frame) BackgroundMusicStep();
    EXPECT_EQ(MusicRotationState().SongFile, "lonely.mid");
    EXPECT_EQ(music::MP3_Status(0), 0);
}

// A listed name holding "\" is kept as the pick but never sent to be opened: the game's
// separators would make it a path out of SFX\Menu\. Plain names beside it still play.
TEST_F(RotationTest, ListedNameWithASeparatorIsNeverOpened) {
    const std::string escape = "..\\..\\song0.mid";
    WriteFile(folder_.path() / "SFX" / escape, TinyMidi(8));
    MakeSongs(folder_.path(), 1);
    const std::vector<std::string> listed = ListedSongs();
    ASSERT_EQ(listed.size(), 2u);
    Record();
    int32_t escapes = 0, plain = 0;
    for (int frame = 0; frame < 300; ++frame) {
        recorder.commands.clear();
        BackgroundMusicStep();
        const std::string& picked = MusicRotationState().SongFile;
        const bool refused = picked == escape;
        escapes += refused ? 1 : 0;
        plain += picked == "song0.mid" ? 1 : 0;
        const std::vector<std::string> expected =
            refused ? std::vector<std::string>{kStatus, kClose, kPlay}
                    : std::vector<std::string>{kStatus, kClose, OpenOf(picked), kPlay};
        ASSERT_EQ(recorder.commands, expected) << "frame " << frame;
    }
    EXPECT_GT(escapes, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(RotationTest, ShippedSongsPlayFromTheRepository) {
    const std::vector<std::string> songs = music_test::ShippedSongs();
    if (songs.empty()) GTEST_SKIP() << "no songs in SFX/ yet";
    std::filesystem::current_path(music_test::RepositoryRoot());
    for (int frame = 0; frame < 2000 && music::MP3_Status(0) == 0; ++frame) BackgroundMusicStep();
    EXPECT_EQ(music::MP3_Status(0), 1);
    const std::string chosen = MusicRotationState().SongFile;
    EXPECT_NE(std::find(songs.begin(), songs.end(), chosen), songs.end()) << chosen;
}

}  // namespace
