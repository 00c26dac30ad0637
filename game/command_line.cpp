// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The command line: the screen options, help, version and the demo options, read before
// anything else starts.
#include "game/command_line.h"

#include <string_view>

#ifndef VEXMOOR_VERSION
#define VEXMOOR_VERSION "unknown"
#endif

namespace game {
namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: vexmoor [--window | --fullscreen] [--record FILE]\n"
    "       vexmoor [--window | --fullscreen] --play FILE\n"
    "       vexmoor --verify FILE | --timedemo FILE\n"
    "       vexmoor -h | --help | --version\n"
    "\n"
    "Vexmoor 2: hold the room against the horde. A/D walk, W jumps, the mouse aims, the left\n"
    "button fires, the right button runs, F skips the song, M mutes the music, F12 saves a\n"
    "screenshot, Escape (held) ends the game.\n"
    "\n"
    "  --window         play in an 800 x 600 window\n"
    "  --fullscreen     play on the whole screen\n"
    "  --record FILE    play and record the game into FILE (a demo)\n"
    "  --play FILE      show the demo in FILE as it was played (Escape ends it)\n"
    "  --verify FILE    play the demo without a window, as fast as it goes, and check it:\n"
    "                   exit 0 when it plays as recorded, 1 where it diverges\n"
    "  --timedemo FILE  play the demo as fast as it goes and print frames per second\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "A FILE may also follow an '=' (--play=game.vxd); '--' ends the options.\n"
    "\n"
    "Without either screen option the settings file decides (full screen unless it says\n"
    "otherwise): $XDG_CONFIG_HOME/vexmoor/SETTINGS.pref, else ~/.config/vexmoor/SETTINGS.pref,\n"
    "written with its defaults at the first start. A demo made by another version may not\n"
    "play the same (--verify then says where it parts).\n";

// The demo options and what each asks for.
struct DemoOption {
    std::string_view word;
    CommandAction action;
};
constexpr DemoOption kDemoOptions[] = {{"--record", CommandAction::kRecord},
                                       {"--play", CommandAction::kPlayDemo},
                                       {"--verify", CommandAction::kVerify},
                                       {"--timedemo", CommandAction::kTimedemo}};

const DemoOption* FindDemoOption(std::string_view word) {
    for (const DemoOption& option : kDemoOptions) {
        if (option.word == word) {
            return &option;
        }
    }
    return nullptr;
}

void MarkUnknown(CommandLine& line, std::string_view word, CommandAction why) {
    if (line.action != CommandAction::kUnknownOption &&
        line.action != CommandAction::kMissingFile) {
        line.action = why;
        line.unknown = word;
    }
}

// Reads the demo option `word` (argv[i]), "--play FILE" or "--play=FILE", moving i past a FILE of
// its own word. False when the word is no demo option.
bool ReadDemoOption(std::string_view word, int argc, const char* const* argv, int& i,
                    CommandLine& line, CommandAction& demo) {
    const size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    const DemoOption* option = FindDemoOption(word.substr(0, equals));
    if (option == nullptr) {
        return false;
    }
    std::string_view file;
    if (equals != std::string_view::npos) {
        file = word.substr(equals + 1);
    } else if (i + 1 < argc && argv[i + 1] != nullptr) {
        file = argv[++i];
    }
    if (file.empty()) {  // also "--play=" and "--play" as the last word
        MarkUnknown(line, option->word, CommandAction::kMissingFile);
        return true;
    }
    demo = option->action;
    line.demoFile = file;
    return true;
}

}  // namespace

const char* ProgramVersion() { return VEXMOOR_VERSION; }

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;  // after "--" every word is an operand, and none is taken
    CommandAction demo = CommandAction::kPlay;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i] != nullptr ? argv[i] : "";
        if (!optionsEnded && ReadDemoOption(word, argc, argv, i, line, demo)) {
            continue;
        }
        if (optionsEnded) {
            MarkUnknown(line, word, CommandAction::kUnknownOption);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--window") {
            line.screen = ScreenChoice::kWindow;
        } else if (word == "--fullscreen") {
            line.screen = ScreenChoice::kFullScreen;
        } else {
            MarkUnknown(line, word, CommandAction::kUnknownOption);
        }
    }
    if (line.action == CommandAction::kPlay) {
        line.action = help ? CommandAction::kHelp : version ? CommandAction::kVersion : demo;
    }
    return line;
}

int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
        case CommandAction::kHelp:
            std::fputs(kUsage, out);
            return 0;
        case CommandAction::kVersion:
            std::fprintf(out, "vexmoor %s\n", VEXMOOR_VERSION);
            return 0;
        case CommandAction::kUnknownOption:
            std::fprintf(err, "vexmoor: unknown option '%s'\n\n%s", line.unknown.c_str(), kUsage);
            return kExitUsage;
        case CommandAction::kMissingFile:
            std::fprintf(err, "vexmoor: option '%s' needs a FILE\n\n%s", line.unknown.c_str(),
                         kUsage);
            return kExitUsage;
        case CommandAction::kPlay:
        case CommandAction::kRecord:
        case CommandAction::kPlayDemo:
        case CommandAction::kVerify:
        case CommandAction::kTimedemo:
            break;
    }
    return -1;
}

}  // namespace game
