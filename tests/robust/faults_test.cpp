// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The game started in a broken setting (no audio device, no display, missing or bad songs,
// a bad FIGURE.pref) still plays and ends normally with its final message.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/state.h"
#include "runtime/sound/mixer_library_testing.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::State;

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// A song under both of its names: SFX/ is listed, SFX/Menu/ is played.
void AddSong(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    music_test::WriteFile(folder / "SFX" / name, bytes);
    music_test::WriteFile(folder / "SFX" / "Menu" / name, bytes);
}

void GoodFigure(const fs::path& folder) {
    music_test::WriteFile(folder / "FIGURE.pref", Text("KOPF=2\nBAUCH=3\n"));
}

// The folder an installed game starts in: a figure choice and one short song.
void Complete(const fs::path& folder) {
    GoodFigure(folder);
    AddSong(folder, "lied.mid", music_test::TinyMidi(8));
}

void NoSfxFolder(const fs::path& folder) { GoodFigure(folder); }

void MenuFolderMissing(const fs::path& folder) {
    GoodFigure(folder);
    music_test::WriteFile(folder / "SFX" / "lied.mid", music_test::TinyMidi(8));
}

void SongNotMidi(const fs::path& folder) {
    GoodFigure(folder);
    AddSong(folder, "lied.mid", Text("This is a shopping list, not a song.\n"));
}

// A MIDI header whose track stops short of its stated length.
void SongCutShort(const fs::path& folder) {
    GoodFigure(folder);
    std::vector<uint8_t> song = music_test::TinyMidi(8);
    song.resize(30);
    AddSong(folder, "lied.mid", song);
}

void PrefMissing(const fs::path& folder) { AddSong(folder, "lied.mid", music_test::TinyMidi(8)); }

void PrefWithoutPermission(const fs::path& folder) {
    Complete(folder);
    chmod((folder / "FIGURE.pref").c_str(), 0);
}

// A link to itself: no one can open it, whatever their rights.
void PrefLinkLoop(const fs::path& folder) {
    AddSong(folder, "lied.mid", music_test::TinyMidi(8));
    fs::create_symlink("FIGURE.pref", folder / "FIGURE.pref");
}

void PrefIsFolder(const fs::path& folder) {
    AddSong(folder, "lied.mid", music_test::TinyMidi(8));
    fs::create_directory(folder / "FIGURE.pref");
    music_test::WriteFile(folder / "FIGURE.pref" / "KOPF", Text("KOPF=2\n"));
}

void PrefRandomMegabyte(const fs::path& folder) {
    AddSong(folder, "lied.mid", music_test::TinyMidi(8));
    music_test::WriteFile(folder / "FIGURE.pref", RandomBytes(1 << 20, 7));
}

// A machine without SDL_mixer's library, as the program loads it by name at run time.
void MixerLibraryMissing(const fs::path& folder) {
    Complete(folder);
    runtime::UseMixerLibraryName("libvexmoor-no-such-mixer.so.0");
}

struct FaultCase {
    const char* name;
    void (*prepare)(const fs::path& folder);
    const char* audioDriver;  // SDL driver names for this run
    const char* videoDriver;
    const char* head;  // the figure the game must have read
    const char* body;
    const char* song;  // the song the rotation must have picked ("" none)
    bool needsNoRoot;  // root reads files without permission: the case cannot be made
};

constexpr FaultCase kCases[] = {
    {"NoAudioDevice", Complete, "nonexistent", "dummy", "2", "3", "lied.mid", false},
    {"NoMixerLibrary", MixerLibraryMissing, "dummy", "dummy", "2", "3", "lied.mid", false},
    {"NoSfxFolder", NoSfxFolder, "dummy", "dummy", "2", "3", "", false},
    {"MenuFolderMissing", MenuFolderMissing, "dummy", "dummy", "2", "3", "lied.mid", false},
    {"SongNotMidi", SongNotMidi, "dummy", "dummy", "2", "3", "lied.mid", false},
    {"SongCutShort", SongCutShort, "dummy", "dummy", "2", "3", "lied.mid", false},
    {"PrefMissing", PrefMissing, "dummy", "dummy", "1", "1", "lied.mid", false},
    {"PrefWithoutPermission", PrefWithoutPermission, "dummy", "dummy", "1", "1", "lied.mid", true},
    {"PrefLinkLoop", PrefLinkLoop, "dummy", "dummy", "1", "1", "lied.mid", false},
    {"PrefIsFolder", PrefIsFolder, "dummy", "dummy", "1", "1", "lied.mid", false},
    {"PrefRandomMegabyte", PrefRandomMegabyte, "dummy", "dummy", "1", "1", "lied.mid", false},
    {"NoDisplay", Complete, "dummy", "nonexistent", "2", "3", "lied.mid", false},
};

// Test names and messages show the case by its name.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

// The drivers SDL picks at its next start (every case ends with the program's own shutdown,
// which quits SDL); the ones chosen before come back afterwards.
class DriverChoice {
  public:
    DriverChoice(const char* audio, const char* video)
        : audio_(Current("SDL_AUDIODRIVER")), video_(Current("SDL_VIDEODRIVER")) {
        setenv("SDL_AUDIODRIVER", audio, 1);
        setenv("SDL_VIDEODRIVER", video, 1);
    }
    ~DriverChoice() {
        setenv("SDL_AUDIODRIVER", audio_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", video_.c_str(), 1);
    }

  private:
    static std::string Current(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "dummy";
    }

    std::string audio_;
    std::string video_;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, GamePlaysAndEndsWithTheFinalMessage) {
    const FaultCase& fault = GetParam();
    if (fault.needsNoRoot && geteuid() == 0) {
        GTEST_SKIP() << "running as root, which reads files without permission";
    }
    music_test::ScratchFolder folder;
    fault.prepare(folder.path());
    const DriverChoice drivers(fault.audioDriver, fault.videoDriver);

    harness::StartGame({.seed = 77});
    EXPECT_EQ(State.HeadChoice, fault.head);
    EXPECT_EQ(State.BodyChoice, fault.body);
    harness::SetActiveZombies(12);
    // Walk right for a while, aim and fire a few shots.
    harness::KeyDown(SDL_SCANCODE_D);
    ASSERT_TRUE(harness::Frames(60));
    harness::KeyUp(SDL_SCANCODE_D);
    EXPECT_GT(State.PlayerX, 250);
    bool songPicked = std::string(fault.song).empty();
    for (int32_t shot = 0; shot < 4; ++shot) {
        harness::MouseMotion(30, -10);
        harness::ButtonDown(1);
        ASSERT_TRUE(harness::Frames(5));
        harness::ButtonUp(1);
        for (int32_t frame = 0; frame < 60; ++frame) {
            ASSERT_TRUE(harness::Frame());
            songPicked = songPicked || State.SongFile == fault.song;
        }
    }
    EXPECT_TRUE(songPicked) << "the rotation never picked " << fault.song;
    const bool screen = std::string(fault.videoDriver) == "dummy";
    EXPECT_EQ(harness::PixelColour(400, 300) != -1, screen);

    harness::KeyDown(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(harness::Frame());
    const int32_t kills = State.Kills;
    game::ShutDown();
    EXPECT_EQ(harness::MessageCount(), 1);
    EXPECT_EQ(harness::LastMessageTitle(), "Kills");
    EXPECT_EQ(harness::LastMessageText(),
              "Sie haben genau : " + std::to_string(kills) + "  Zombies geKillt");
}

INSTANTIATE_TEST_SUITE_P(Settings, Faults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
