// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The player's settings file: what each kind of line reads as, and the defaults written.
#include "game/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/config/config.h"
#include "runtime/files/prefs.h"
#include "tests/support/music_fixture.h"

namespace {

using game::PlayerSettings;

struct SettingsCase {
    const char* name;
    const char* text;  // the file's bytes; nullptr: no file at all
    PlayerSettings expected;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {
  protected:
    void SetUp() override { folder_ = std::make_unique<music_test::ScratchFolder>(); }
    void TearDown() override { folder_.reset(); }

    std::string PathWith(const char* text) {
        const std::filesystem::path path = folder_->path() / game::kSettingsFileName;
        if (text != nullptr) {
            std::ofstream(path, std::ios::binary) << text;
        }
        return path.string();
    }

    std::unique_ptr<music_test::ScratchFolder> folder_;
};

TEST_P(SettingsFileTest, ReadsAsExpected) {
    const SettingsCase& c = GetParam();
    const PlayerSettings read = game::ReadSettings(PathWith(c.text));
    EXPECT_EQ(read.musicVolume, c.expected.musicVolume);
    EXPECT_EQ(read.effectsVolume, c.expected.effectsVolume);
    EXPECT_EQ(read.windowed, c.expected.windowed);
    EXPECT_EQ(read.wholeFactorsOnly, c.expected.wholeFactorsOnly);
    EXPECT_DOUBLE_EQ(read.mouseSensitivity, c.expected.mouseSensitivity);
    EXPECT_DOUBLE_EQ(read.padAimSpeed, c.expected.padAimSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFileTest,
    ::testing::Values(
        SettingsCase{"MissingFile", nullptr, {}}, SettingsCase{"EmptyFile", "", {}},
        SettingsCase{"EveryKeyChanged",
                     "MUSIK = 40\nEFFEKTE=0\nANZEIGE = fenster\nSKALIERUNG = GanzZahlig\n"
                     "MAUS = 0.5\nGAMEPAD = 2,5\n",
                     {40, 0, true, true, 0.5, 2.5}},
        SettingsCase{"LowerCaseKeysCrLfAndBlanks",
                     "  musik\t=  75 \r\n\r\nmaus = 3\r\n",
                     {.musicVolume = 75, .mouseSensitivity = 3.0}},
        SettingsCase{"CommentsAreNotRead", "; MUSIK = 10\nMUSIK = 70\n", {.musicVolume = 70}},
        SettingsCase{
            "FirstOfDuplicatesWins", "EFFEKTE = 20\nEFFEKTE = 90\n", {.effectsVolume = 20}},
        SettingsCase{"ByteOrderMark", "\xEF\xBB\xBFMUSIK = 25\n", {.musicVolume = 25}},
        SettingsCase{"BrokenValuesGiveTheirDefaults",
                     "MUSIK = laut\nEFFEKTE = 50%\nANZEIGE = gross\nSKALIERUNG = 2\n"
                     "MAUS = schnell\nGAMEPAD = 1e1\n",
                     {}},
        SettingsCase{"FractionsAndEmptyValuesAreBroken",
                     "MUSIK = 50.5\nEFFEKTE =\nMAUS = nan\nGAMEPAD = inf\nANZEIGE\n",
                     {}},
        SettingsCase{"OneBrokenLineCostsOnlyItsSetting",
                     "MUSIK = x\nEFFEKTE = 30\nMAUS = 2\n",
                     {.effectsVolume = 30, .mouseSensitivity = 2.0}},
        SettingsCase{"OutOfRangeTakesTheNearestEnd",
                     "MUSIK = 150\nEFFEKTE = -20\nMAUS = 0\nGAMEPAD = 99\n",
                     {100, 0, false, false, 0.1, 10.0}},
        SettingsCase{"BeyondSixtyFourBitsTakesTheEndOfItsSign",
                     "MUSIK = 99999999999999999999999\nEFFEKTE = -99999999999999999999\n",
                     {.musicVolume = 100, .effectsVolume = 0}},
        SettingsCase{"NegativeAimSpeeds",
                     "MAUS = -3\nGAMEPAD = -0,5\n",
                     {.mouseSensitivity = 0.1, .padAimSpeed = 0.1}},
        SettingsCase{"KeysBelowASectionAreNotRead", "[Ton]\nMUSIK = 10\n", {}},
        SettingsCase{"BinaryGarbage", "\x01\xFF\xFEMUSIK\x7F= \x80\x81\n\x02\x03 = \xFF\n", {}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
    const std::string path = PathWith(nullptr);
    std::filesystem::create_directory(path);
    EXPECT_EQ(game::ReadSettings(path), PlayerSettings{});
}

TEST_F(SettingsFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string path = PathWith(nullptr);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(game::ReadSettings(path), PlayerSettings{});  // returns at all: no writer comes
}

TEST_F(SettingsFileTest, AFileBeyondTheCapIsNotRead) {
    for (const size_t padding : {size_t{0}, runtime::kMostConfigBytes}) {
        std::string text = "MUSIK = 10\n";
        text.append(padding, ';');
        std::ofstream(PathWith(nullptr), std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(game::ReadSettings(PathWith(nullptr)).musicVolume, padding == 0 ? 10 : 100)
            << text.size() << " bytes";
    }
}

TEST_F(SettingsFileTest, TheWrittenDefaultsReadBackAsTheDefaultsAndNameEveryKey) {
    const std::string& text = game::DefaultSettingsText();
    std::ofstream(PathWith(nullptr), std::ios::binary) << text;
    EXPECT_EQ(game::ReadSettings(PathWith(nullptr)), PlayerSettings{});

    // Every key stands in the file with a value, so the player sees what can be set.
    runtime::OpenPrefsFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (const char* key : {"MUSIK", "EFFEKTE", "ANZEIGE", "SKALIERUNG", "MAUS", "GAMEPAD"}) {
        EXPECT_NE(runtime::ReadPrefString(key, ""), "") << key;
    }
    runtime::ClosePrefs();
}

}  // namespace
