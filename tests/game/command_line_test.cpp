// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The command line: what each line asks for, what it prints where, and its exit code.
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/text_read.h"

namespace {

using game::CommandAction;
using game::ScreenChoice;

enum class Stream { kNone, kOut, kErr };

struct LineCase {
    const char* name;
    std::vector<const char*> words;  // after the program's name
    CommandAction action;
    ScreenChoice screen;
    int exitCode;         // -1: the game plays
    Stream printsOn;      // where the answer goes
    const char* printed;  // a piece of the answer
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsAndAnswers) {
    const LineCase& c = GetParam();
    std::vector<const char*> argv = {"vexmoor"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const game::CommandLine line =
        game::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.screen, c.screen);

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(game::AnswerCommandLine(line, out, err), c.exitCode);
    const std::string outText = test_text::StreamText(out);
    const std::string errText = test_text::StreamText(err);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(outText.empty(), c.printsOn != Stream::kOut) << outText;
    EXPECT_EQ(errText.empty(), c.printsOn != Stream::kErr) << errText;
    const std::string& answer = c.printsOn == Stream::kOut ? outText : errText;
    EXPECT_NE(answer.find(c.printed), std::string::npos) << answer;
}

constexpr const char* kUsage = "Usage: vexmoor [--window | --fullscreen]";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        LineCase{
            "Nothing", {}, CommandAction::kPlay, ScreenChoice::kSettings, -1, Stream::kNone, ""},
        LineCase{"Window",
                 {"--window"},
                 CommandAction::kPlay,
                 ScreenChoice::kWindow,
                 -1,
                 Stream::kNone,
                 ""},
        LineCase{"FullScreen",
                 {"--fullscreen"},
                 CommandAction::kPlay,
                 ScreenChoice::kFullScreen,
                 -1,
                 Stream::kNone,
                 ""},
        LineCase{"LastScreenOptionWins",
                 {"--fullscreen", "--window"},
                 CommandAction::kPlay,
                 ScreenChoice::kWindow,
                 -1,
                 Stream::kNone,
                 ""},
        LineCase{"Help",
                 {"--help"},
                 CommandAction::kHelp,
                 ScreenChoice::kSettings,
                 0,
                 Stream::kOut,
                 kUsage},
        LineCase{"HelpNamesTheSettingsFile",
                 {"--help"},
                 CommandAction::kHelp,
                 ScreenChoice::kSettings,
                 0,
                 Stream::kOut,
                 "vexmoor/SETTINGS.pref"},
        LineCase{"Version",
                 {"--version"},
                 CommandAction::kVersion,
                 ScreenChoice::kSettings,
                 0,
                 Stream::kOut,
                 "vexmoor 2."},
        LineCase{"HelpWinsOverVersion",
                 {"--version", "--help"},
                 CommandAction::kHelp,
                 ScreenChoice::kSettings,
                 0,
                 Stream::kOut,
                 kUsage},
        LineCase{"UnknownOption",
                 {"--loud"},
                 CommandAction::kUnknownOption,
                 ScreenChoice::kSettings,
                 2,
                 Stream::kErr,
                 "unknown option '--loud'"},
        LineCase{"UnknownOptionShowsTheUsage",
                 {"-w"},
                 CommandAction::kUnknownOption,
                 ScreenChoice::kSettings,
                 2,
                 Stream::kErr,
                 kUsage},
        LineCase{"UnknownWinsOverHelp",
                 {"--help", "extra"},
                 CommandAction::kUnknownOption,
                 ScreenChoice::kSettings,
                 2,
                 Stream::kErr,
                 "unknown option 'extra'"},
        LineCase{"FirstUnknownIsNamed",
                 {"--window", "--a", "--b"},
                 CommandAction::kUnknownOption,
                 ScreenChoice::kWindow,
                 2,
                 Stream::kErr,
                 "'--a'"},
        LineCase{"OptionsAreCaseSensitive",
                 {"--WINDOW"},
                 CommandAction::kUnknownOption,
                 ScreenChoice::kSettings,
                 2,
                 Stream::kErr,
                 "'--WINDOW'"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
