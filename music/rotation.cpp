// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The background-music rotation, one step per frame on slot 0 and listing number 1.
#include "music/rotation.h"

#include "music/player.h"
#include "music/rotation_testing.h"
#include "runtime/files/files.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"

namespace music {
namespace {

constexpr int32_t kSlot = 0;
constexpr int32_t kSkipKey = 33;  // F

RotationState rotation;
RotationHooks hooks;
std::string songFolder;  // where "SFX\" stands: empty for the working folder, else ends in "/"

// Counts the whole listing and keeps the name at the picked position.
void PickSong() {
    runtime::ListDirectory(kSongListing, (songFolder + "SFX\\").c_str(), "*.mid");
    rotation.SongPick = runtime::RandomUpTo(22) + 1;
    while (runtime::NextDirEntry(kSongListing)) {
        ++rotation.SongCounter;
        if (rotation.SongCounter == rotation.SongPick) {
            rotation.SongFile = runtime::DirEntryName(kSongListing);
        }
    }
    rotation.SongCounter = 0;
    if (hooks.picked != nullptr) {
        hooks.picked(rotation.SongFile);
    }
}

bool SongStopped() {
    const bool stopped = MP3_Status(kSlot) == 0;
    return hooks.songStopped != nullptr ? hooks.songStopped(stopped) : stopped;
}

}  // namespace

const RotationState& MusicRotationState() { return rotation; }

void ResetMusicRotation() { rotation = RotationState{}; }

void SetSongFolder(const std::string& folder) { songFolder = folder; }

void SetRotationHooks(const RotationHooks& newHooks) { hooks = newHooks; }

void BackgroundMusicStep() {
    if (SongStopped()) {
        PickSong();
        MP3_Close(kSlot);
        // A listed name is one entry of the folder; one holding a separator is not loaded.
        if (runtime::IsPlainEntryName(rotation.SongFile)) {
            MP3_Load(kSlot, songFolder + "SFX\\Menu\\" + rotation.SongFile);
        }
        MP3_Play(kSlot);
    }
    if (runtime::KeyTapped(kSkipKey)) MP3_Close(kSlot);
}

}  // namespace music
