// The program's entry point: start-up, the frame loop until Escape, the final message.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/loop.h"
#include "runtime/screen/screen.h"

int main() {
    game::StartUp(game::StartOptions{});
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
