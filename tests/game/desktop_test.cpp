// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up on a desktop: the settings file written once and read, the command line over it,
// and the folder the songs are taken from.
#include "game/desktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/settings.h"
#include "music/song_folder.h"
#include "tests/support/music_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/text_read.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder whose config/ is the XDG configuration home for the test.
class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = std::make_unique<music_test::ScratchFolder>();
        xdg_ = std::make_unique<harness::ScopedVariable>("XDG_CONFIG_HOME",
                                                         (scratch_->path() / "config").string());
    }
    void TearDown() override {
        xdg_.reset();
        scratch_.reset();
    }
    fs::path SettingsFile() const {
        return scratch_->path() / "config" / "vexmoor" / game::kSettingsFileName;
    }
    void WriteSettings(const std::string& text) const {
        fs::create_directories(SettingsFile().parent_path());
        std::ofstream(SettingsFile()) << text;
    }

    std::unique_ptr<music_test::ScratchFolder> scratch_;
    std::unique_ptr<harness::ScopedVariable> xdg_;
};

TEST_F(DesktopTest, FirstStartWritesTheCommentedDefaultsAndReadsThem) {
    const game::StartOptions options = game::DesktopStartOptions(game::CommandLine{});
    EXPECT_EQ(test_text::FileText(SettingsFile()), game::DefaultSettingsText());
    EXPECT_EQ(options.settings, game::PlayerSettings{});
    EXPECT_EQ(fs::path(options.settingsFolder), SettingsFile().parent_path());
}

TEST_F(DesktopTest, APlayersFileIsReadAndNeverRewritten) {
    const std::string mine = "MUSIK = 30\nSKALIERUNG = ganzzahlig\n";
    WriteSettings(mine);
    const game::StartOptions options = game::DesktopStartOptions(game::CommandLine{});
    EXPECT_EQ(test_text::FileText(SettingsFile()), mine);
    EXPECT_EQ(options.settings.musicVolume, 30);
    EXPECT_TRUE(options.settings.wholeFactorsOnly);
}

struct ScreenCase {
    const char* name;
    const char* display;  // ANZEIGE in the file
    game::ScreenChoice choice;
    bool windowed;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenChoiceTest : public DesktopTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenChoiceTest, CommandLineWinsOverTheFile) {
    const ScreenCase& c = GetParam();
    WriteSettings(std::string("ANZEIGE = ") + c.display + "\nMUSIK = 60\n");
    game::CommandLine line;
    line.screen = c.choice;
    const game::StartOptions options = game::DesktopStartOptions(line);
    EXPECT_EQ(options.settings.windowed, c.windowed);
    EXPECT_EQ(options.settings.musicVolume, 60);  // the rest of the file still counts
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenChoiceTest,
    ::testing::Values(
        ScreenCase{"FileWindow", "FENSTER", game::ScreenChoice::kSettings, true},
        ScreenCase{"FileFullScreen", "VOLLBILD", game::ScreenChoice::kSettings, false},
        ScreenCase{"FullScreenOverFileWindow", "FENSTER", game::ScreenChoice::kFullScreen, false},
        ScreenCase{"WindowOverFileFullScreen", "VOLLBILD", game::ScreenChoice::kWindow, true}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopTest, StartedElsewhereTheSongsComeFromAFolderThatHasThem) {
    const game::StartOptions options = game::DesktopStartOptions(game::CommandLine{});
    // No SFX/ here: the installed folder or this source tree, whichever has songs first.
    EXPECT_NE(options.songFolder, "");
    EXPECT_TRUE(music::HasSongs(options.songFolder)) << options.songFolder;
}

TEST_F(DesktopTest, SongsInTheWorkingFolderComeFirst) {
    music_test::WriteFile(scratch_->path() / "SFX" / "lied.mid", music_test::TinyMidi(2));
    EXPECT_EQ(game::DesktopStartOptions(game::CommandLine{}).songFolder, "");
}

// Which of the working folder and two other folders hold what under SFX/.
struct LookupCase {
    const char* name;
    std::vector<std::vector<const char*>> files;  // per folder: names made under its SFX/
    int32_t chosen;                               // index of the folder taken, -1 none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class SongLookupTest : public DesktopTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SongLookupTest, TakesTheFirstFolderWithASong) {
    const LookupCase& c = GetParam();
    const std::vector<std::string> folders = {"", (scratch_->path() / "data").string() + "/",
                                              (scratch_->path() / "source").string() + "/"};
    for (size_t i = 0; i < folders.size(); ++i) {
        const fs::path root = i == 0 ? scratch_->path() : fs::path(folders[i]);
        for (const char* name : c.files[i]) {
            music_test::WriteFile(root / "SFX" / name, music_test::TinyMidi(2));
        }
    }
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const std::string chosen = game::ChooseSongFolder(folders, err);
    const std::string said = test_text::StreamText(err);
    std::fclose(err);
    EXPECT_EQ(chosen, c.chosen >= 0 ? folders[static_cast<size_t>(c.chosen)] : "");
    if (c.chosen >= 0) {
        EXPECT_EQ(said, "");
        return;
    }
    // One line, naming every place that was looked in.
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    for (const fs::path& place : {fs::current_path(), fs::path(folders[1]), fs::path(folders[2])}) {
        EXPECT_NE(said.find((place / "SFX/").string()), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Order, SongLookupTest,
    ::testing::Values(
        LookupCase{"WorkingFolderFirst", {{"a.mid"}, {"b.mid"}, {"c.mid"}}, 0},
        LookupCase{"DataFolderNext", {{}, {"b.mid"}, {"c.mid"}}, 1},
        LookupCase{"SourceTreeLast", {{}, {}, {"c.mid"}}, 2},
        LookupCase{"OtherFilesAreNoSongs", {{"liesmich.txt", "Menu/a.mid"}, {}, {"c.mid"}}, 2},
        LookupCase{"AnyCaseOfTheEnding", {{}, {"LIED.MID"}, {"c.mid"}}, 1},
        LookupCase{"NoSongsAnywhere", {{"a.wav"}, {}, {}}, -1}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// What stands beside the program's file, and the source tree the song folders then name.
struct ProgramFolderCase {
    const char* name;
    const char* marker;  // the kSourceTreeMarker file's text; null: none; "<folder>": a folder
    const char* source;  // the source tree expected last, null: none
};

void PrintTo(const ProgramFolderCase& c, std::ostream* os) { *os << c.name; }

class ProgramFolderTest : public DesktopTest,
                          public ::testing::WithParamInterface<ProgramFolderCase> {};

TEST_P(ProgramFolderTest, DataBesideTheProgramThenTheMarkedSourceTree) {
    const ProgramFolderCase& c = GetParam();
    const fs::path bin = scratch_->path() / "prefix" / "bin";
    fs::create_directories(bin);
    const fs::path marker = bin / game::kSourceTreeMarker;
    if (c.marker != nullptr && std::string(c.marker) == "<folder>") {
        fs::create_directories(marker);
    } else if (c.marker != nullptr) {
        std::ofstream(marker) << c.marker;
    }
    const std::vector<std::string> folders = game::SongFoldersFrom(bin.string() + "/");
    ASSERT_EQ(folders.size(), c.source != nullptr ? 3u : 2u);
    EXPECT_EQ(folders[0], "");
    // The data folder: reached from the program's folder, written without "..", a folder.
    const fs::path data(folders[1]);
    EXPECT_EQ(data, data.lexically_normal()) << folders[1];
    EXPECT_EQ(folders[1].back(), '/');
    EXPECT_EQ(data.lexically_relative(scratch_->path()).begin()->string(), "prefix") << folders[1];
    if (c.source != nullptr) {
        EXPECT_EQ(folders[2], c.source);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Marker, ProgramFolderTest,
    ::testing::Values(
        ProgramFolderCase{"InstalledHasNone", nullptr, nullptr},
        ProgramFolderCase{"BuildTreeNamesItsSource", "/home/dev/vexmoor/\n", "/home/dev/vexmoor/"},
        ProgramFolderCase{"WithoutTheLastSlash", "/home/dev/vexmoor", "/home/dev/vexmoor/"},
        ProgramFolderCase{"StepsBackAreCleaned", "/home/dev/x/../vexmoor/\n", "/home/dev/vexmoor/"},
        ProgramFolderCase{"OnlyTheFirstLineCounts", "/home/dev/vexmoor/\n/etc/\n",
                          "/home/dev/vexmoor/"},
        ProgramFolderCase{"RelativePathIsRefused", "vexmoor/\n", nullptr},
        ProgramFolderCase{"EmptyFileIsRefused", "", nullptr},
        ProgramFolderCase{"AFolderIsNoMarker", "<folder>", nullptr}),
    [](const ::testing::TestParamInfo<ProgramFolderCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(DesktopTest, WithoutAProgramFolderOnlyTheWorkingFolder) {
    EXPECT_EQ(game::SongFoldersFrom(""), std::vector<std::string>{""});
}

TEST_F(DesktopTest, AMarkerLongerThanAnyPathIsRefused) {
    const fs::path bin = scratch_->path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / game::kSourceTreeMarker) << "/" << std::string(8192, 'a') << "/\n";
    EXPECT_EQ(game::SongFoldersFrom(bin.string() + "/").size(), 2u);
}

}  // namespace
