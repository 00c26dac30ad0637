// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Feeds arbitrary bytes to the demo reader. Whatever it accepts must be what it says: frames
// and checksums in order, and written out again it must read back to the same frames. Fed a
// few bytes at a time, as a file may come, it must find the same frames and the same fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/demo_file.h"

namespace {

bool SameFrame(const game::DemoFrame& a, const game::DemoFrame& b) {
    return a.input.keys == b.input.keys && a.input.x == b.input.x && a.input.y == b.input.y &&
           a.input.buttons == b.input.buttons && a.away == b.away &&
           a.workerDraws == b.workerDraws && a.songPicked == b.songPicked &&
           a.songFile == b.songFile && a.raises.size() == b.raises.size();
}

// The reader on the same bytes given in pieces of 1 to 7 bytes: its frame count and fault.
size_t FramesInPieces(std::string_view bytes, std::string& error) {
    size_t at = 0;
    game::DemoReader reader([&](char* out, size_t size) -> int64_t {
        size_t count = at < bytes.size() ? 1 + static_cast<uint8_t>(bytes[at]) % 7 : 0;
        count = std::min({count, size, bytes.size() - at});
        std::memcpy(out, bytes.data() + at, count);
        at += count;
        return static_cast<int64_t>(count);
    });
    game::DemoHeader header;
    size_t frames = 0;
    if (reader.ReadHeader(header, error)) {
        game::DemoFrame frame;
        std::vector<game::DemoChecksums> checks;
        while (reader.NextFrame(frame, checks, error)) {
            ++frames;
        }
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const game::Demo demo = game::ReadDemo(bytes, error);
    std::string piecesError;
    const size_t pieces = FramesInPieces(bytes, piecesError);
    if (piecesError != error || (error.empty() && pieces != demo.frames.size())) {
        __builtin_trap();
    }
    if (!error.empty()) {
        return 0;
    }
    uint64_t last = 0;
    for (const game::DemoChecksums& checks : demo.checks) {
        if (checks.frame < last || checks.frame > demo.frames.size()) {
            __builtin_trap();
        }
        last = checks.frame;
    }
    std::string again = game::EncodeDemoHeader(demo.header);
    game::DemoCoder coder;
    for (const game::DemoFrame& frame : demo.frames) {
        again += game::EncodeDemoFrame(coder, frame);
    }
    const game::Demo reread = game::ReadDemo(again, error);
    if (!error.empty() || reread.frames.size() != demo.frames.size()) {
        __builtin_trap();
    }
    for (size_t f = 0; f < demo.frames.size(); ++f) {
        if (!SameFrame(demo.frames[f], reread.frames[f])) {
            __builtin_trap();
        }
    }
    return 0;
}
