// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The song lookup at start-up, through the same listing service the rotation uses.
#include "music/song_folder.h"

#include "music/rotation.h"
#include "runtime/files/files.h"

namespace music {

bool HasSongs(const std::string& folder) {
    const std::string songs = folder + "SFX\\";
    return runtime::ListDirectory(kSongListing, songs.c_str(), "*.mid") != 0 &&
           runtime::NextDirEntry(kSongListing) != 0;
}

int32_t FirstFolderWithSongs(const std::vector<std::string>& folders) {
    for (size_t i = 0; i < folders.size(); ++i) {
        if (HasSongs(folders[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

}  // namespace music
