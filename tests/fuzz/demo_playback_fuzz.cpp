// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Plays changed demos through the real playback. The starting demos are games the harness
// records at start-up (scripted play with the scripted spawner); the mutator decodes an
// input, changes values (a raise, the cursor, a key, a draw, a song name, the header...),
// and encodes it again, so every input is a well-formed file whose values are hostile.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/demo_file.h"
#include "tests/fuzz/stop_signals.h"
#include "tests/support/demo_session.h"

namespace {

std::vector<std::string> startingDemos;
std::string scratch;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Two short games: one walking and shooting while the horde grows, one left for a while.
void RecordStartingDemos() {
    harness::ScriptedGame shooting;
    shooting.frames = 150;
    harness::ScriptedGame away = shooting;
    away.awayFrom = 40;
    away.awayTo = 90;
    for (const harness::ScriptedGame& game : {shooting, away}) {
        if (harness::RecordScriptedGame(scratch, game) > 0) {
            startingDemos.push_back(FileBytes(scratch));
        }
    }
}

// Values at and around the edges the game keeps to, and the ends of 32 bits.
int32_t EdgeValue(std::mt19937& random) {
    static constexpr std::array<int32_t, 16> kEdges = {
        0, 1, -1, 5, 6, 494, 495, 496, 501, 599, 600, 799, 800, 1506, INT32_MAX, INT32_MIN};
    if (random() % 4 == 0) {
        return static_cast<int32_t>(random());
    }
    return kEdges[random() % kEdges.size()];
}

std::string SongName(std::mt19937& random) {
    static const std::array<std::string, 10> kNames = {
        "",  "x.mid",    "X.MID",    "x.mp3",   "..",
        ".", "../x.mid", "a\\b.mid", "a/b.mid", std::string("n\0.mid", 6)};
    return kNames[random() % kNames.size()];
}

std::string SomeText(std::mt19937& random) {
    static const std::array<std::string, 7> kTexts = {
        "", "1", "5", "-2147483648", "2\r\n\x1b[2J", std::string(255, '9'), " 3 "};
    return kTexts[random() % kTexts.size()];
}

game::DemoFrame& SomeFrame(game::Demo& demo, std::mt19937& random) {
    return demo.frames[random() % demo.frames.size()];
}

void ChangeRaise(game::DemoFrame& frame, std::mt19937& random) {
    if (frame.raises.empty() || random() % 3 == 0) {
        frame.raises.push_back({static_cast<uint32_t>(random() % 2000), EdgeValue(random)});
        return;
    }
    game::DemoRaise& raise = frame.raises[random() % frame.raises.size()];
    if (random() % 4 == 0) {
        raise.read = static_cast<uint32_t>(EdgeValue(random));
    } else {
        raise.value = EdgeValue(random);
    }
}

void ChangeDraws(game::DemoFrame& frame, std::mt19937& random) {
    if (!frame.workerDraws.empty() && random() % 2 == 0) {
        frame.workerDraws.pop_back();
        return;
    }
    const uint64_t last = frame.workerDraws.empty() ? 0 : frame.workerDraws.back();
    frame.workerDraws.push_back(last + 1 + random() % 4000);
}

// One value of the demo changed.
void ChangeOneValue(game::Demo& demo, std::mt19937& random) {
    game::DemoFrame& frame = SomeFrame(demo, random);
    switch (random() % 12) {
        case 0:
        case 1:
            ChangeRaise(frame, random);
            break;
        case 2:
            frame.input.x = EdgeValue(random);
            break;
        case 3:
            frame.input.y = EdgeValue(random);
            break;
        case 4:
            frame.input.keys[random() % frame.input.keys.size()] = static_cast<uint8_t>(random());
            break;
        case 5:
            frame.input.buttons[random() % 3] ^= 1;
            frame.away = random() % 2 == 0;
            break;
        case 6:
            ChangeDraws(frame, random);
            break;
        case 7:
            frame.songPicked = true;
            frame.songFile = SongName(random);
            break;
        case 8:
            demo.header.headChoice = SomeText(random);
            demo.header.bodyChoice = SomeText(random);
            break;
        case 9:
            demo.header.programVersion = SomeText(random);
            demo.header.seed = static_cast<uint32_t>(random());
            break;
        case 10:
            if (!demo.checks.empty()) {
                demo.checks[random() % demo.checks.size()].sums[random() % game::kDemoParts] ^= 1;
            }
            break;
        default:
            frame.input.keyboardRead = random() % 2 == 0;
            frame.input.mouseRead = random() % 2 == 0;
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    scratch = "demo_playback_fuzz_" + std::to_string(getpid()) + ".vxd";
    RemoveWhenStopped(scratch);
    RecordStartingDemos();
    // Whole demos are a few kilobytes: let the inputs be that long from the first run on.
    static std::vector<char*> args(*argv, *argv + *argc);
    static char maxLength[] = "-max_len=65536";
    static char lengthControl[] = "-len_control=0";
    args.push_back(maxLength);
    args.push_back(lengthControl);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::mt19937 random(seed);
    std::string error;
    game::Demo demo = game::ReadDemo({reinterpret_cast<const char*>(data), size}, error);
    if ((!error.empty() || demo.frames.empty()) && !startingDemos.empty()) {
        demo = game::ReadDemo(startingDemos[random() % startingDemos.size()], error);
    }
    if (demo.frames.empty()) {
        return size;
    }
    for (uint32_t changes = 1 + random() % 3; changes > 0; --changes) {
        ChangeOneValue(demo, random);
    }
    const std::string bytes = game::EncodeDemo(demo);
    const size_t length = bytes.size() < maxSize ? bytes.size() : maxSize;  // cut: still a demo
    std::memcpy(data, bytes.data(), length);
    return length;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes(scratch, {reinterpret_cast<const char*>(data), size});
    std::string error;
    harness::PlayDemoBack(scratch, error);
    return 0;
}
