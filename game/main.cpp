// The program's entry point: the command line, start-up, the frame loop until Escape, the
// final message.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/command_line.h"
#include "game/desktop.h"
#include "game/loop.h"
#include "runtime/screen/screen.h"

int main(int argc, char** argv) {
    const game::CommandLine line = game::ReadCommandLine(argc, argv);
    const int answered = game::AnswerCommandLine(line, stdout, stderr);
    if (answered >= 0) {
        return answered;
    }
    game::StartUp(game::DesktopStartOptions(line));
    // Without a screen nobody could see the game or end it: say why and give up.
    if (const std::string failure = runtime::ScreenFailure(); !failure.empty()) {
        std::fprintf(stderr, "vexmoor: %s\n", failure.c_str());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    while (game::RunIteration()) {
    }
    game::ShutDown();
    // The spawner thread never ends; leave without running static destructors under it.
    std::fflush(nullptr);
    std::_Exit(0);
}
