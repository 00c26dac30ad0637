// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The demo file: a recorded game as bytes, and those bytes read back with every length and
// count checked. Pure data in and out; no files, no clock, no screen.
//
// Layout (integers are unsigned LEB128 varints unless said otherwise; signed ones zigzag):
//   "VXDEMO" magic, format version, program version (text), seed (8 bytes, low byte
//   first), head choice (text), body choice (text)                     -- the header
//   then chunks, each: tag byte, payload length, payload
//     'F' one frame: flags, then the parts the flags name (see kFrame* below)
//     'C' checksums after a frame: frame number, part mask, one 8-byte sum per part
//     'E' end mark: frame count, then the last frame's checksums as in 'C'
// A text is its length (at most 255) and its bytes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input.h"

namespace game {

constexpr uint32_t kDemoFormat = 1;

// The first bytes of every demo file.
constexpr std::string_view kDemoMagic = "VXDEMO";

// The parts of the game a checksum covers, in their order in the file.
enum DemoPart : uint32_t {
    kPartFigure,  // position, aim, jump, walking, the figure's pose and choice
    kPartHealth,  // health, bites, kills, game over
    kPartShot,    // shot timing, target, pellets
    kPartHorde,   // ActiveZombies and the ZombieTable
    kPartMusic,   // the rotation's counter, pick and song
    kPartPixels,  // the frame's picture
    kDemoParts
};

struct DemoHeader {
    std::string programVersion;
    uint32_t seed = 0;
    std::string headChoice;
    std::string bodyChoice;
};

// ActiveZombies as the main thread first read a new value: the read's number within its
// frame (0 first) and the value.
struct DemoRaise {
    uint32_t read = 0;
    int32_t value = 0;
};

// One frame loop iteration as the game saw the world outside it.
struct DemoFrame {
    runtime::PolledInput input;
    bool away = false;  // the player was away: play waited
    std::vector<DemoRaise> raises;
    std::vector<uint64_t> workerDraws;  // random steps the spawner thread took, in order
    bool songPicked = false;            // the rotation found the song over and picked anew
    std::string songFile;               // the name that pick chose
};

struct DemoChecksums {
    uint64_t frame = 0;  // 1 for the first frame
    uint32_t parts = 0;  // bit per DemoPart present
    std::array<uint64_t, kDemoParts> sums{};
};

struct Demo {
    DemoHeader header;
    std::vector<DemoFrame> frames;
    std::vector<DemoChecksums> checks;  // in frame order
    bool ended = false;                 // the end mark was read
};

// Keeps what each frame is coded against: the previous frame's input and worker step.
struct DemoCoder {
    runtime::PolledInput previous;
    uint64_t lastDraw = 0;
};

std::string EncodeDemoHeader(const DemoHeader& header);
std::string EncodeDemoFrame(DemoCoder& coder, const DemoFrame& frame);
std::string EncodeDemoChecksums(const DemoChecksums& checks);
std::string EncodeDemoEnd(uint64_t frames, const DemoChecksums& last);

// A whole demo as bytes: the header, each frame followed by its checksum sets, and the end
// mark (the last checksum set) when `demo.ended`.
std::string EncodeDemo(const Demo& demo);

// The longest file a demo may be (a day of play is far below it).
constexpr size_t kDemoMaxBytes = size_t{256} << 20;

// Where a reader takes its bytes from: up to `size` bytes into `out`; returns how many, 0 at
// the end of the file, -1 when it cannot be read.
using DemoSource = std::function<int64_t(char* out, size_t size)>;

// Reads a demo one frame at a time, holding no more than one chunk of it: every length,
// count and order is checked, and every value is held to what the game records
// (game/demo_limits.h). Faults are one line naming the frame.
class DemoReader {
  public:
    explicit DemoReader(DemoSource source);
    ~DemoReader();
    DemoReader(const DemoReader&) = delete;
    DemoReader& operator=(const DemoReader&) = delete;

    // The header, first. False with one line in `error` for a file that is no demo.
    bool ReadHeader(DemoHeader& header, std::string& error);

    // The next frame and the checksum sets recorded right after it. False at the end: with
    // `error` empty where the end mark was read or the file was cut (a frame cut short is
    // not returned), with one line in `error` for a fault.
    bool NextFrame(DemoFrame& frame, std::vector<DemoChecksums>& checks, std::string& error);

    bool ended() const;       // the end mark was read
    uint64_t frames() const;  // whole frames returned so far

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads a whole file's bytes through a DemoReader. On success `error` is empty; a file cut
// short (no end mark, or cut inside a chunk) keeps its whole frames and counts as read. Any
// other fault gives one line in `error` and the demo is not to be played.
Demo ReadDemo(std::string_view bytes, std::string& error);

}  // namespace game
