// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Hostile songs in the music folders, played by the real rotation: each is refused or played,
// the engine's memory stays within its cap, and a refused file is not read again every frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "music/player.h"
#include "music/rotation.h"
#include "music/rotation_testing.h"
#include "runtime/files/files.h"
#include "runtime/files/files_testing.h"
#include "runtime/process/process.h"
#include "runtime/sound/library_log.h"
#include "runtime/sound/media.h"
#include "runtime/sound/midi_engine_testing.h"
#include "runtime/sound/midi_file.h"
#include "runtime/sound/synth_testing.h"
#include "tests/support/midi_builder.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace midi_test;

constexpr int32_t kFrames = 120;
constexpr int32_t kMostFrames = 5000;
// What one song may cost the engine: the file while it is read and the events it keeps.
constexpr int64_t kEngineCapBytes =
    int64_t{runtime::kMaxMidiFileBytes} + int64_t{runtime::kMaxMidiEvents} * 16;

// The process's peak resident memory so far, in bytes.
int64_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            int64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

Bytes NotesAtTickZero(size_t count) {
    Bytes body;
    for (size_t i = 0; i < count; ++i) {
        Append(body, {0x00, 0x90, static_cast<uint8_t>(36 + i % 60), 100});
    }
    Append(body, {0x83, 0x60, 0xFF, 0x2F, 0x00});  // ends after a second
    return Song(Header(0, 1, 480), {Chunk("MTrk", body)});
}

Bytes Minimal() {
    return Song(Header(0, 1, 96), {Track({{0, {0x90, 60, 100}}, {96, {0x80, 60, 0}}})});
}

Bytes WithHeaderLength(uint32_t length) {
    Bytes file = Minimal();
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return file;
}

enum class Outcome { kRefused, kPlayed };

struct HostileCase {
    const char* name;
    Bytes file;
    Outcome outcome;
    uint64_t sparseSize = 0;  // the file grown to this size with a hole, when not 0
};

// Puts the file in both folders, runs the rotation and reports how the song fared.
struct RotationRun {
    bool played = false;
    int64_t filesRead = 0;
    int64_t memoryGrowth = 0;
    double worstStepMs = 0;
};

RotationRun RunRotation(const HostileCase& c) {
    for (const char* folder : {"SFX", "SFX/Menu"}) {
        const fs::path path = fs::current_path() / folder / "hostile.mid";
        music_test::WriteFile(path, c.file);
        if (c.sparseSize) fs::resize_file(path, c.sparseSize);
    }
    RotationRun run;
    const int64_t readBefore = runtime::MidiFilesRead();
    const int64_t memoryBefore = PeakMemory();
    // With one song listed, a pick lands on it 1 time in 23: the rotation runs on until it
    // has picked it at least once.
    const auto picked = [] { return music::MusicRotationState().SongFile == "hostile.mid"; };
    for (int32_t frame = 0; frame < kFrames || (!picked() && frame < kMostFrames); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        music::BackgroundMusicStep();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        run.worstStepMs = std::max(run.worstStepMs, took.count());
        run.played = run.played || music::MP3_Status(0) == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.filesRead = runtime::MidiFilesRead() - readBefore;
    run.memoryGrowth = PeakMemory() - memoryBefore;
    music::MP3_Close(0);
    fs::remove_all("SFX");
    return run;
}

class HostileSongs : public ::testing::Test {
  protected:
    // The soundfont is loaded before anything is measured, by one ordinary song.
    void SetUp() override {
        music_test::UseDummyAudio();
        music_test::WriteFile(folder_.path() / "warm.mid", music_test::TinyMidi(4));
        ASSERT_EQ(music::MP3_Load(0, "warm.mid"), 1);
        music::MP3_Play(0);
        for (int k = 0; k < 2000 && music::MP3_GetPosition(0) < 100; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        music::MP3_Close(0);
        music::ResetMusicRotation();
        runtime::SeedRandom(20261224);  // the same picks in every run
    }
    void TearDown() override { runtime::ShutdownMedia(); }

    music_test::ScratchFolder folder_;
};

TEST_F(HostileSongs, EachIsRefusedOrPlayedWithinTheEnginesMemory) {
    const HostileCase cases[] = {
        {"an ordinary song", Minimal(), Outcome::kPlayed},
        {"a truncated event", Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 60})}),
         Outcome::kRefused},
        {"an endless variable-length number",
         Song(Header(0, 1, 96), {Chunk("MTrk", Bytes(4096, 0xFF))}), Outcome::kRefused},
        {"a sysex claiming 2 GB",
         Song(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xF0, 0x88, 0x80, 0x80, 0x80, 0x00})}),
         Outcome::kRefused},
        {"a header length of 2^32-1", WithHeaderLength(0xFFFFFFFF), Outcome::kRefused},
        {"0 tracks", Song(Header(1, 0, 96), {Track({{0, {0x90, 60, 100}}})}), Outcome::kRefused},
        {"65,535 tracks", Song(Header(1, 65535, 96), {Track({{0, {0x90, 60, 100}}})}),
         Outcome::kRefused},
        {"350,000 events at tick 0", NotesAtTickZero(350000), Outcome::kRefused},
        {"90,000 notes at tick 0, within the limits", NotesAtTickZero(90000), Outcome::kPlayed},
        {"division 0", Song(Header(0, 1, 0), {Track({{0, {0x90, 60, 100}}})}), Outcome::kRefused},
        {"a negative SMPTE division", Song(Header(0, 1, 0x8000), {Track({{0, {0x90, 60, 100}}})}),
         Outcome::kRefused},
        {"a 200 MB file", Minimal(), Outcome::kRefused, uint64_t{200} << 20},
    };
    std::printf("%-44s %8s %6s %12s %14s\n", "song", "outcome", "reads", "memory KiB",
                "worst step ms");
    for (const HostileCase& c : cases) {
        const RotationRun run = RunRotation(c);
        std::printf("%-44s %8s %6lld %12lld %14.3f\n", c.name, run.played ? "played" : "refused",
                    static_cast<long long>(run.filesRead),
                    static_cast<long long>(run.memoryGrowth / 1024), run.worstStepMs);
        EXPECT_EQ(run.played, c.outcome == Outcome::kPlayed) << c.name;
        EXPECT_LT(run.memoryGrowth, 2 * kEngineCapBytes) << c.name;
        if (c.outcome == Outcome::kRefused) {
            EXPECT_LE(run.filesRead, 1) << c.name << ": read again while it stays refused";
        }
    }
}

TEST_F(HostileSongs, RefusedFileIsReadAgainOnlyOnceItChanges) {
    const fs::path listed = folder_.path() / "SFX" / "song.mid";
    const fs::path played = folder_.path() / "SFX" / "Menu" / "song.mid";
    music_test::WriteFile(listed, Minimal());
    music_test::WriteFile(played, WithHeaderLength(0xFFFFFFFF));
    const int64_t before = runtime::MidiFilesRead();
    for (int frame = 0; frame < 200; ++frame) music::BackgroundMusicStep();
    EXPECT_EQ(runtime::MidiFilesRead() - before, 1);
    EXPECT_EQ(music::MP3_Status(0), 0);
    music_test::WriteFile(played, music_test::TinyMidi(8));  // a new size and time
    bool playing = false;
    for (int frame = 0; frame < 400 && !playing; ++frame) {
        music::BackgroundMusicStep();
        playing = music::MP3_Status(0) == 1;
    }
    EXPECT_TRUE(playing);
    EXPECT_EQ(runtime::MidiFilesRead() - before, 2);
}

// Songs listed in SFX\ with no file of their name in SFX\Menu\: each pick is refused.
class RefusedSongs : public ::testing::Test {
  protected:
    void SetUp() override {
        music_test::UseDummyAudio();
        music::ResetMusicRotation();
        runtime::SeedRandom(20261224);
        fs::create_directories("SFX/Menu");
    }
    void TearDown() override {
        music::SetRotationHooks({});
        runtime::SetLibraryLogSink(nullptr);
        runtime::RefuseSynthesiser(false);
        runtime::ShutdownMedia();
    }
    // A folder listing that changed a while ago, so the listing kept of it is trusted.
    static void Settle(const char* folder) {
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, folder, old, 0), 0);
    }

    music_test::ScratchFolder folder_;
};

int32_t picks = 0;
std::vector<std::string> logged;

TEST_F(RefusedSongs, AHundredThousandAreListedOnceAndCostLittlePerStep) {
    for (int i = 0; i < 100000; ++i) std::ofstream("SFX/s" + std::to_string(i) + ".mid");
    Settle("SFX");
    const int64_t readsBefore = runtime::FolderReads();
    const int64_t filesBefore = runtime::MidiFilesRead();
    constexpr int kSteps = 300;
    bool played = false;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kSteps; ++step) {
        music::BackgroundMusicStep();
        played = played || music::MP3_Status(0) != 0;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("100,000 refused songs: %.3f ms per rotation step\n", took.count() / kSteps);
    EXPECT_EQ(runtime::FolderReads() - readsBefore, 1);
    EXPECT_EQ(runtime::MidiFilesRead() - filesBefore, 0);  // no file of those names to read
    EXPECT_FALSE(played);
    EXPECT_TRUE(runtime::IsPlainEntryName(music::MusicRotationState().SongFile));
}

TEST_F(RefusedSongs, WithoutASynthesiserMidiSongsAreSkippedAndSaidOnce) {
    for (const char* name : {"a.mid", "b.mid"}) {
        for (const char* folder : {"SFX", "SFX/Menu"}) {
            music_test::WriteFile(fs::path(folder) / name, music_test::TinyMidi(8));
        }
    }
    runtime::ShutdownMedia();  // the engine makes its synthesiser again, and fails
    runtime::RefuseSynthesiser(true);
    logged.clear();
    runtime::SetLibraryLogSink([](const char* line) { logged.emplace_back(line); });
    picks = 0;
    music::SetRotationHooks({nullptr, [](std::string&) { ++picks; }});
    int32_t playingSteps = 0;
    for (int step = 0; step < 400; ++step) {
        music::BackgroundMusicStep();
        playingSteps += music::MP3_Status(0) == 1 ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto noSynth = std::count_if(logged.begin(), logged.end(), [](const std::string& l) {
        return l.find("no synthesiser could be made") != std::string::npos;
    });
    EXPECT_EQ(noSynth, 1);
    EXPECT_EQ(logged.size(), 1u) << "the last line: " << logged.back();
    // The first song may show as playing until the engine's thread has tried; none after.
    EXPECT_LT(playingSteps, 100);
    EXPECT_GT(picks, 300);
    EXPECT_EQ(music::MP3_Load(1, "SFX\\Menu\\a.mid"), 0);
}

}  // namespace
