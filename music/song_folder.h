// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Where the songs are: the first of several folders whose "SFX" folder holds a "*.mid" file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace music {

// True when `folder` (empty for the working folder, else ending in "/") lists at least one
// entry for "*.mid" in its "SFX" folder. Uses the rotation's listing, so call it only before
// the first rotation step.
bool HasSongs(const std::string& folder);

// The index of the first of `folders` that HasSongs, or -1 when none has.
int32_t FirstFolderWithSongs(const std::vector<std::string>& folders);

}  // namespace music
