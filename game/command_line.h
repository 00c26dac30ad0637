// The program's command line: --help, --version, --window, --fullscreen.
#pragma once
#include <cstdio>
#include <string>

namespace game {

enum class CommandAction { kPlay, kHelp, kVersion, kUnknownOption };

// What the command line says about the screen; kSettings leaves it to the settings file.
enum class ScreenChoice { kSettings, kWindow, kFullScreen };

struct CommandLine {
    CommandAction action = CommandAction::kPlay;
    ScreenChoice screen = ScreenChoice::kSettings;  // the last of --window and --fullscreen
    std::string unknown;                            // the first word that is no option
};

// Reads argv[1..argc). Any word that is not one of the four options makes the whole line an
// unknown-option error; otherwise --help wins over --version, and either over playing.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// Answers a line that does not play: the usage (for --help) or the version on `out` with
// exit code 0, or the unknown word and the usage on `err` with exit code 2. Returns -1 and
// prints nothing for a line that plays.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace game
