// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The program's entry point: the command line, start-up, the frame loop until Escape, the
// final message; or a demo recorded, shown, verified or timed.
#include <cstdio>
#include <cstdlib>

#include "game/command_line.h"
#include "game/demo_runs.h"
#include "game/desktop.h"
#include "game/loop.h"

namespace {

// Leaves without running static destructors under threads that never end (the spawner).
[[noreturn]] void Leave(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    const game::CommandLine line = game::ReadCommandLine(argc, argv);
    const int answered = game::AnswerCommandLine(line, stdout, stderr);
    if (answered >= 0) {
        return answered;
    }
    switch (line.action) {
        case game::CommandAction::kRecord:
            Leave(game::PlayAndRecord(line));
        case game::CommandAction::kPlayDemo:
        case game::CommandAction::kVerify:
        case game::CommandAction::kTimedemo:
            Leave(game::RunDemo(line));
        default:
            break;
    }
    if (!game::StartWithScreen(game::DesktopStartOptions(line))) {
        Leave(1);
    }
    while (game::RunIteration()) {
    }
    game::ShutDown();
    Leave(0);
}
