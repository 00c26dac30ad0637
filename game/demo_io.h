// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The demo files, in one place: a demo read as a stream from an open file, and a recording's
// file, opened only where it is the program's own to write.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/demo_file.h"

namespace game {

// A demo file held open for reading: a regular file only, opened without waiting.
class DemoInput {
  public:
    DemoInput() = default;
    ~DemoInput();
    DemoInput(const DemoInput&) = delete;
    DemoInput& operator=(const DemoInput&) = delete;

    // False where `path` is missing, unreadable or not a regular file.
    bool Open(const std::string& path);

    // The file's bytes from its start, as often as asked; valid while this stays open.
    DemoSource FromStart() const;

  private:
    int fd_ = -1;
};

// Opens `path` for a recording and empties it: a new file, an empty one or a demo. Anything
// else is refused untouched, with one line in `error`: a symbolic link (never followed), a
// folder, FIFO or device (never waited for), a file that is no demo (never replaced).
// Returns the descriptor, or -1.
int OpenRecordingFile(const std::string& path, std::string& error);

// Writes all of `bytes` at `offset`; false when the file took less.
bool WriteRecordingAt(int fd, std::string_view bytes, uint64_t offset);

// Cuts the file back to `length` bytes; false when it could not be cut.
bool CutRecording(int fd, uint64_t length);

// False when closing found an error of an earlier write.
bool CloseRecording(int fd);

}  // namespace game
