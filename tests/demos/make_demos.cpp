// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Writes the committed demos from scripted games: the same files every time for the same
// program and art (tools/make-demos.sh runs it; CTest verifies the files it wrote).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/demo_session.h"

namespace {

struct DemoRecipe {
    const char* file;
    harness::ScriptedGame game;
};

harness::ScriptedGame ShortGame() {
    harness::ScriptedGame game;
    game.seed = 20260101;
    game.frames = 900;  // 15 s: walking, running, jumping, shots, the first raises
    return game;
}

harness::ScriptedGame LateGame() {
    harness::ScriptedGame game;
    game.seed = 20261224;
    // A whole game to its end: the horde grows past 300 and piles on the figure, which walks,
    // runs, jumps and fires into it until the game is over (about 54 s).
    game.frames = 12000;
    game.afterGameOver = 180;
    game.style = {120, 12, 40, true, true};
    return game;
}

// No songs: a song that plays ends when the clock says, which would make the files differ
// from run to run; without one the rotation picks anew every frame, the same every time.
constexpr const char* kNoSongs = "/nonexistent-vexmoor-songs/";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demos FOLDER\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string folder = std::string(argv[1]) + "/";
    for (DemoRecipe recipe :
         {DemoRecipe{"short.vxd", ShortGame()}, DemoRecipe{"late.vxd", LateGame()}}) {
        const std::string path = folder + recipe.file;
        recipe.game.songFolder = kNoSongs;
        const int64_t frames = harness::RecordScriptedGame(path, recipe.game);
        if (frames < 0) {
            std::fprintf(stderr, "make_demos: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %lld frames\n", path.c_str(), static_cast<long long>(frames));
    }
    return 0;
}
