// Demos: a whole game recorded as it is played, and played back exactly. Recording watches
// what the game takes from outside its frame count (the polls, the focus, the spawner
// thread's draws and raises, the music rotation's picks); playback puts exactly that back,
// without the thread and without live input, and checks the recorded checksums.
#pragma once
#include <cstdint>
#include <string>

#include "game/demo_file.h"
#include "game/loop.h"

namespace game {

// Starts a recording into `path` (created or emptied): `options` gets the seed (the fixed
// one it has, else one from the clock) and the hooks that write each frame as it ends,
// flushed at once. False with one line in `error` when the file cannot be made.
bool BeginDemoRecording(const std::string& path, StartOptions& options, std::string& error);

// After the loop: the end mark with the last frame's checksums, the file closed, the hooks
// gone. Returns false (with one line in `error`) when some of the file could not be written.
bool EndDemoRecording(std::string& error);

enum class DemoMode { kPlay, kVerify, kTime };

// Reads the demo at `path` for playback: `options` gets its seed and figure, no spawner
// thread and the hooks that replay it; kVerify and kTime also switch pacing off. False with
// one line in `error` for a file that is no playable demo.
bool BeginDemoPlayback(const std::string& path, DemoMode mode, StartOptions& options,
                       std::string& error);

// After each iteration: whether playback goes on (frames left, every checksum so far
// matched, Escape not held on the live keyboard).
bool DemoPlaybackGoesOn();

struct DemoResult {
    uint64_t frames = 0;         // frames played
    uint64_t recordedFrames = 0; // whole frames in the file
    uint64_t checked = 0;        // checksum sets compared and matched
    bool cutShort = false;       // the file has no end mark
    bool diverged = false;
    bool stoppedEarly = false;   // Escape ended it before its last frame
    std::string divergence;      // one line naming the frame and the parts that differ
    std::string programVersion;  // the version that recorded it
};

// After the loop: what the playback found; the hooks gone.
DemoResult EndDemoPlayback();

// The checksums of the game as it stands after frame `frame`: every state part, and the
// picture when `withPixels`. `activeSeen` is ActiveZombies as the main thread last read it.
DemoChecksums GameChecksums(uint64_t frame, int32_t activeSeen, bool withPixels);

// A part's name for the divergence line ("the horde (ActiveZombies, ZombieTable)", ...).
std::string DemoPartName(uint32_t part);

}  // namespace game
