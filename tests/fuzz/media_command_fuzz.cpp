// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary command texts for the media-control stand-in (dummy audio driver). A small song
// in the working folder gives the commands a device to act on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/runtime.h"
#include "runtime/sound/media.h"

namespace {

void WriteSong() {
    const unsigned char song[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                  0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                  60,  100, 24,  0x80, 60,  64,  0, 0xFF, 0x2F, 0};
    std::ofstream("fuzz_song.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(song), sizeof song);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // As the game starts: SDL leaves SIGINT and SIGTERM to the fuzzer.
        runtime::PrepareRuntime();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WriteSong();
        return true;
    }();
    (void)ready;
    // Each line is one command; the reply buffer's size comes from the line's length.
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string command = input.substr(start, end - start);
        char reply[64];
        runtime::SendMediaCommand(command.c_str(), reply,
                                  static_cast<int32_t>(command.size() % sizeof reply));
        start = end + 1;
    }
    runtime::SendMediaCommand("close all", nullptr, 0);
    return 0;
}
