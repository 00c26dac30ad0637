// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The command line's GNU forms: "-h", "--option=FILE" beside "--option FILE", and "--" as the
// end of the options; what each line asks for and which FILE it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/command_line.h"

namespace {

using game::CommandAction;
using game::ScreenChoice;

struct FormCase {
    const char* name;
    std::vector<const char*> words;  // after the program's name
    CommandAction action;
    std::string demoFile;
    std::string unknown;  // the word named in an error
    ScreenChoice screen = ScreenChoice::kSettings;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class CommandFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(CommandFormTest, ReadsAsGnuProgramsDo) {
    const FormCase& c = GetParam();
    std::vector<const char*> argv = {"vexmoor"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const game::CommandLine line =
        game::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.demoFile, c.demoFile);
    EXPECT_EQ(line.unknown, c.unknown);
    EXPECT_EQ(line.screen, c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandFormTest,
    ::testing::Values(
        FormCase{"ShortHelp", {"-h"}, CommandAction::kHelp, "", ""},
        FormCase{"ShortHelpWinsOverVersion", {"--version", "-h"}, CommandAction::kHelp, "", ""},
        FormCase{"OtherShortWordsAreUnknown", {"-hw"}, CommandAction::kUnknownOption, "", "-hw"},
        FormCase{"RecordEquals", {"--record=game.vxd"}, CommandAction::kRecord, "game.vxd", ""},
        FormCase{"PlayEquals", {"--play=a.vxd"}, CommandAction::kPlayDemo, "a.vxd", ""},
        FormCase{"VerifyEquals", {"--verify=a.vxd"}, CommandAction::kVerify, "a.vxd", ""},
        FormCase{"TimedemoEquals", {"--timedemo=a.vxd"}, CommandAction::kTimedemo, "a.vxd", ""},
        FormCase{
            "FileHoldingAnEquals", {"--play=x=y.vxd"}, CommandAction::kPlayDemo, "x=y.vxd", ""},
        FormCase{"FileStartingWithDashes",
                 {"--play", "--window"},
                 CommandAction::kPlayDemo,
                 "--window",
                 ""},
        FormCase{"EqualsFormBesideScreenOption",
                 {"--window", "--record=g.vxd"},
                 CommandAction::kRecord,
                 "g.vxd",
                 "",
                 ScreenChoice::kWindow},
        FormCase{"LastDemoOptionCounts",
                 {"--play=a.vxd", "--verify", "b.vxd"},
                 CommandAction::kVerify,
                 "b.vxd",
                 ""},
        FormCase{
            "EmptyFileAfterEquals", {"--record="}, CommandAction::kMissingFile, "", "--record"},
        FormCase{"EmptyFileWord", {"--play", ""}, CommandAction::kMissingFile, "", "--play"},
        FormCase{"ScreenOptionTakesNoValue",
                 {"--window=yes"},
                 CommandAction::kUnknownOption,
                 "",
                 "--window=yes"},
        FormCase{"PrefixOfADemoOption",
                 {"--rec=g.vxd"},
                 CommandAction::kUnknownOption,
                 "",
                 "--rec=g.vxd"},
        FormCase{"DashesAlonePlay",
                 {"--window", "--"},
                 CommandAction::kPlay,
                 "",
                 "",
                 ScreenChoice::kWindow},
        FormCase{"NoOptionAfterDashes",
                 {"--", "--fullscreen"},
                 CommandAction::kUnknownOption,
                 "",
                 "--fullscreen"},
        FormCase{"NoDemoOptionAfterDashes",
                 {"--", "--play=a.vxd"},
                 CommandAction::kUnknownOption,
                 "",
                 "--play=a.vxd"},
        FormCase{"DashesAsADemoFile", {"--record", "--"}, CommandAction::kRecord, "--", ""}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

}  // namespace
