// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The program's command line: -h or --help, --version, --window, --fullscreen, and the demo
// options --record, --play, --verify and --timedemo, each followed by its FILE (as the next
// word or after "="), as GNU programs read them; "--" ends the options.
#pragma once
#include <cstdio>
#include <string>

namespace game {

enum class CommandAction {
    kPlay,
    kHelp,
    kVersion,
    kUnknownOption,
    kMissingFile,  // a demo option was the last word
    kRecord,       // play and record the game into demoFile
    kPlayDemo,     // show the demo in demoFile
    kVerify,       // play it headless and check its checksums
    kTimedemo      // play it as fast as it can and print the figures
};

// What the command line says about the screen; kSettings leaves it to the settings file.
enum class ScreenChoice { kSettings, kWindow, kFullScreen };

struct CommandLine {
    CommandAction action = CommandAction::kPlay;
    ScreenChoice screen = ScreenChoice::kSettings;  // the last of --window and --fullscreen
    std::string unknown;                            // the first word that is no option
    std::string demoFile;                           // the FILE of the last demo option
};

// The version this program is ("2.0").
const char* ProgramVersion();

// Reads argv[1..argc). Any word that is not an option (or a demo option's FILE), and any
// word after "--", makes the whole line an unknown-option error, a demo option without its
// FILE (or with an empty one) a missing-file error;
// otherwise --help wins over --version, either over the demo options (the last one counts),
// and those over playing.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// Answers a line that does not play: the usage (for --help) or the version on `out` with
// exit code 0, or the unknown word (or the option missing its FILE) and the usage on `err`
// with exit code 2. Returns -1 and prints nothing for a line that plays or plays a demo.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace game
