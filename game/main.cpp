// The program's entry point: start-up, the frame loop until Escape, the final message.
#include <cstdio>
#include <cstdlib>

#include "game/loop.h"

int main() {
    game::StartUp(game::StartOptions{});
    while (game::RunIteration()) {
    }
    game::ShutDown();
    // The spawner thread never ends; leave without running static destructors under it.
    std::fflush(nullptr);
    std::_Exit(0);
}
