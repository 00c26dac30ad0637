// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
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

// Starts a recording into `path`: a new file, or an empty one or a demo emptied; a link, a
// folder, FIFO or device, or a file that is no demo is refused (OpenRecordingFile). `options`
// gets the seed (the fixed one it has, else one from the clock) and the hooks that write each
// frame as it ends. A write that fails is tried again at the next frame, so the file always
// ends on a whole chunk; after 600 frames of failures the recording stops, says so once on
// standard error, and the game goes on. False with one line in `error` when it cannot start.
bool BeginDemoRecording(const std::string& path, StartOptions& options, std::string& error);

// After the loop: the end mark with the last frame's checksums, the file closed, the hooks
// gone. Returns false (with one line in `error`) when closing the file failed.
bool EndDemoRecording(std::string& error);

enum class DemoMode { kPlay, kVerify, kTime };

// Opens the demo at `path` for playback and reads it through once: a file that is no
// playable demo (any frame damaged or holding a value the game cannot record) is refused
// here, false with one line in `error`, before anything is played. Playback then reads it
// again frame by frame as it plays, so memory does not grow with its length. `options` gets
// its seed and figure, no spawner thread and the hooks that replay it; kVerify and kTime
// also switch pacing off.
bool BeginDemoPlayback(const std::string& path, DemoMode mode, StartOptions& options,
                       std::string& error);

// After each iteration: whether playback goes on (frames left, every checksum so far
// matched, the file as it was checked, Escape not held on the live keyboard).
bool DemoPlaybackGoesOn();

struct DemoResult {
    uint64_t frames = 0;          // frames played
    uint64_t recordedFrames = 0;  // whole frames in the file
    uint64_t checked = 0;         // checksum sets compared and matched
    bool cutShort = false;        // the file has no end mark
    bool diverged = false;
    bool stoppedEarly = false;   // Escape ended it before its last frame
    std::string divergence;      // one line naming the frame and the parts that differ
    std::string damage;          // a fault found while playing (the file changed meanwhile)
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
