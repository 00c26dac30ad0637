// The command line: four options, read before anything else starts.
#include "game/command_line.h"

#include <string_view>

#ifndef VEXMOOR_VERSION
#define VEXMOOR_VERSION "unknown"
#endif

namespace game {
namespace {

constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: vexmoor [--window | --fullscreen]\n"
    "       vexmoor --help | --version\n"
    "\n"
    "Vexmoor 2: hold the room against the horde. A/D walk, W jumps, the mouse aims, the left\n"
    "button fires, the right button runs, F skips the song, M mutes the music, Escape (held)\n"
    "ends the game.\n"
    "\n"
    "  --window      play in an 800 x 600 window\n"
    "  --fullscreen  play on the whole screen\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "Without either screen option the settings file decides (full screen unless it says\n"
    "otherwise): $XDG_CONFIG_HOME/vexmoor/SETTINGS.pref, else ~/.config/vexmoor/SETTINGS.pref,\n"
    "written with its defaults at the first start.\n";

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i] != nullptr ? argv[i] : "";
        if (word == "--help") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--window") {
            line.screen = ScreenChoice::kWindow;
        } else if (word == "--fullscreen") {
            line.screen = ScreenChoice::kFullScreen;
        } else if (line.action != CommandAction::kUnknownOption) {
            line.action = CommandAction::kUnknownOption;
            line.unknown = word;
        }
    }
    if (line.action != CommandAction::kUnknownOption) {
        line.action = help      ? CommandAction::kHelp
                      : version ? CommandAction::kVersion
                                : CommandAction::kPlay;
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
        case CommandAction::kPlay:
            break;
    }
    return -1;
}

}  // namespace game
