// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Plays one song through the game's own sound path (mixer, music engine, synthesiser, master
// bus) to whatever SDL's audio driver is, until its end: with SDL's disk driver this records
// the song as the game sounds it, on every system (tools/test-windows.sh compares them).
//   vexmoor_play_song SONG.mid [MILLISECONDS]   (the song's first so many, else the whole)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/process/process.h"
#include "runtime/runtime.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"

namespace {

bool Send(const std::string& command) {
    char reply[64] = {};
    return runtime::SendMediaCommand(command.c_str(), reply, sizeof reply) == runtime::kMediaOk;
}

std::string Mode() {
    char reply[64] = {};
    runtime::SendMediaCommand("status song mode", reply, sizeof reply);
    return reply;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vexmoor_play_song SONG.mid [MILLISECONDS]\n");
        return 2;
    }
    if (runtime::PrepareSound() == 0) {
        std::fprintf(stderr, "vexmoor_play_song: no audio device\n");
        return 1;
    }
    const std::string song = argv[1];
    if (song.find('"') != std::string::npos || !Send("open \"" + song + "\" alias song") ||
        !Send(argc == 3 ? "play song to " + std::to_string(std::atoi(argv[2])) : "play song")) {
        std::fprintf(stderr, "vexmoor_play_song: %s cannot be played\n", argv[1]);
        return 1;
    }
    while (Mode() == "playing") runtime::SleepFor(10);
    Send("close song");
    runtime::ShutdownRuntime();
    return 0;
}
