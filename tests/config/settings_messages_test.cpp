// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What the settings file says about the lines it did not take as written: one line each on
// standard error, naming the file's line, the line as written and what was used instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/settings.h"
#include "tests/support/music_fixture.h"
#include "tests/support/text_read.h"

namespace {

using game::PlayerSettings;

struct MessageCase {
    const char* name;
    std::string text;      // the file's bytes
    std::string messages;  // everything said on the error stream
    PlayerSettings expected;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class SettingsMessageTest : public ::testing::TestWithParam<MessageCase> {
  protected:
    void SetUp() override { folder_ = std::make_unique<music_test::ScratchFolder>(); }
    void TearDown() override { folder_.reset(); }

    // Reads `text` as the settings file; what was said about it goes to *said.
    PlayerSettings Read(const std::string& text, std::string* said) {
        const std::filesystem::path path = folder_->path() / game::kSettingsFileName;
        std::ofstream(path, std::ios::binary) << text;
        std::FILE* err = std::tmpfile();
        EXPECT_NE(err, nullptr);
        const PlayerSettings read = game::ReadSettings(path.string(), err);
        *said = test_text::StreamText(err);
        std::fclose(err);
        return read;
    }

    std::unique_ptr<music_test::ScratchFolder> folder_;
};

TEST_P(SettingsMessageTest, SaysWhatItDidNotTake) {
    const MessageCase& c = GetParam();
    std::string said;
    const PlayerSettings read = Read(c.text, &said);
    EXPECT_EQ(said, c.messages);
    EXPECT_EQ(read, c.expected);
}

const std::string kKeys = "(MUSIK, EFFEKTE, ANZEIGE, SKALIERUNG, MAUS, GAMEPAD)";

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsMessageTest,
    ::testing::Values(
        MessageCase{"GoodFileSaysNothing",
                    "; comment\nMUSIK = 40\nANZEIGE = fenster\nMAUS = 2,5\n",
                    "",
                    {.musicVolume = 40, .windowed = true, .mouseSensitivity = 2.5}},
        MessageCase{"TrailingCommentsAreAllowed",
                    "MUSIK = 50 ; halb\nEFFEKTE = 20# leise\nANZEIGE = FENSTER ;Fenster\n",
                    "",
                    {.musicVolume = 50, .effectsVolume = 20, .windowed = true}},
        MessageCase{"LettersInANumber",
                    "\n\n\nMUSIK = halb ; 50\n",
                    "SETTINGS.pref line 4: MUSIK = halb ; 50: not a whole number, using 100\n",
                    {}},
        MessageCase{"PercentSign",
                    "EFFEKTE = 50%\n",
                    "SETTINGS.pref line 1: EFFEKTE = 50%: not a whole number, using 100\n",
                    {}},
        MessageCase{"NoValue",
                    "MAUS =\nANZEIGE\n",
                    "SETTINGS.pref line 1: MAUS =: no value, using 1\n"
                    "SETTINGS.pref line 2: ANZEIGE: no value, using VOLLBILD\n",
                    {}},
        MessageCase{"NotADecimalNumber",
                    "GAMEPAD = 1e1\n",
                    "SETTINGS.pref line 1: GAMEPAD = 1e1: not a number, using 1\n",
                    {}},
        MessageCase{"OutOfRangeIsClampedAndSaysSo",
                    "MUSIK = 150\nEFFEKTE = -20\nMAUS = 0\nGAMEPAD = 99\n",
                    "SETTINGS.pref line 1: MUSIK = 150: above 100, using 100\n"
                    "SETTINGS.pref line 2: EFFEKTE = -20: below 0, using 0\n"
                    "SETTINGS.pref line 3: MAUS = 0: below 0.1, using 0.1\n"
                    "SETTINGS.pref line 4: GAMEPAD = 99: above 10, using 10\n",
                    {100, 0, false, false, 0.1, 10.0}},
        MessageCase{"UnknownWordOfAChoice",
                    "ANZEIGE = gross\nSKALIERUNG = 2\n",
                    "SETTINGS.pref line 1: ANZEIGE = gross: neither VOLLBILD nor FENSTER, using "
                    "VOLLBILD\n"
                    "SETTINGS.pref line 2: SKALIERUNG = 2: neither GLATT nor GANZZAHLIG, using "
                    "GLATT\n",
                    {}},
        MessageCase{
            "UnknownKey",
            "LAUTSTAERKE = 10\nMUSIK = 30\n",
            "SETTINGS.pref line 1: LAUTSTAERKE = 10: no such setting " + kKeys + ", ignored\n",
            {.musicVolume = 30}},
        MessageCase{"RepeatedKeyNamesTheFirst",
                    "EFFEKTE = 20\n\neffekte = 90\n",
                    "SETTINGS.pref line 3: effekte = 90: EFFEKTE is set on line 1 already, "
                    "ignored\n",
                    {.effectsVolume = 20}},
        MessageCase{"RepeatedBrokenKeyStillCountsAsSet",
                    "MUSIK = x\nMUSIK = 30\n",
                    "SETTINGS.pref line 1: MUSIK = x: not a whole number, using 100\n"
                    "SETTINGS.pref line 2: MUSIK = 30: MUSIK is set on line 1 already, "
                    "ignored\n",
                    {}},
        MessageCase{"SectionSaysOnce",
                    "MUSIK = 10\n[Ton]\nEFFEKTE = 5\nMAUS = x\n",
                    "SETTINGS.pref line 2: [Ton]: this file has no sections: this line and all "
                    "below it are ignored\n",
                    {.musicVolume = 10}},
        MessageCase{"LineEndsOfEveryKind",
                    "MUSIK = 1\r\nMUSIK = 2\rMUSIK = 3\n\r\n\nMUSIK = 4\n",
                    "SETTINGS.pref line 2: MUSIK = 2: MUSIK is set on line 1 already, ignored\n"
                    "SETTINGS.pref line 3: MUSIK = 3: MUSIK is set on line 1 already, ignored\n"
                    "SETTINGS.pref line 6: MUSIK = 4: MUSIK is set on line 1 already, ignored\n",
                    {.musicVolume = 1}},
        MessageCase{"ControlCharactersAreReplaced",
                    "MUSIK = \x1b[31mrot\x07\n",
                    "SETTINGS.pref line 1: MUSIK = ?[31mrot?: not a whole number, using 100\n",
                    {}},
        MessageCase{"ALongLineIsCutOutsideAUtf8Character",
                    "\xEF\xBB\xBFMUSIK = " + std::string(51, 'x') + "\xC3\xA4yyyy\n",
                    "SETTINGS.pref line 1: MUSIK = " + std::string(51, 'x') +
                        "...: not a whole number, using 100\n",
                    {}}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsMessageTest, AFileOfErrorsSaysItsFirstTwentyAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "X" + std::to_string(i) + " = 1\n";
    }
    std::string said;
    EXPECT_EQ(Read(text, &said), PlayerSettings{});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 21) << said;
    EXPECT_NE(said.find("SETTINGS.pref line 20: X19 = 1: no such setting"), std::string::npos);
    EXPECT_EQ(said.find("line 21:"), std::string::npos);
    EXPECT_NE(said.find("SETTINGS.pref: 980 more lines ignored or corrected\n"), std::string::npos);
}

TEST_F(SettingsMessageTest, TheWrittenDefaultsSayNothing) {
    std::string said;
    EXPECT_EQ(Read(game::DefaultSettingsText(), &said), PlayerSettings{});
    EXPECT_EQ(said, "");
}

}  // namespace
