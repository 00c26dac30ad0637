// Feeds arbitrary bytes to the demo reader. Whatever it accepts must be what it says: frames
// and checksums in order, and written out again it must read back to the same frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/demo_file.h"

namespace {

bool SameFrame(const game::DemoFrame& a, const game::DemoFrame& b) {
    return a.input.keys == b.input.keys && a.input.x == b.input.x && a.input.y == b.input.y &&
           a.input.buttons == b.input.buttons && a.away == b.away &&
           a.workerDraws == b.workerDraws && a.songPicked == b.songPicked &&
           a.songFile == b.songFile && a.raises.size() == b.raises.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const game::Demo demo =
        game::ReadDemo(std::string_view(reinterpret_cast<const char*>(data), size), error);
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
