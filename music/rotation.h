// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The background-music rotation: a random song from "SFX\" played on slot 0, F skips it.
#pragma once
#include <cstdint>
#include <string>

namespace music {

// The listing number under which the rotation lists "SFX\*.mid" (the start-up song lookup
// borrows it before the first step).
constexpr int32_t kSongListing = 1;

// The rotation's fields. They belong with the game's other scalar state; the rotation keeps
// them here so that it needs nothing from the game.
struct RotationState {
    int32_t SongCounter = 0;  // running count of listed entries (0 between steps)
    int32_t SongPick = 0;     // 1-based entry chosen in the last rotation, 1..23
    std::string SongFile;     // name of the last entry chosen; empty until one is
};

// The state as the last step left it.
const RotationState& MusicRotationState();

// The folder that holds "SFX\" and "SFX\Menu\": empty (the start) for the working folder,
// else a path ending in "/". Both song folders are read below it.
void SetSongFolder(const std::string& folder);

// One step, run every frame after the keyboard and mouse polls: when slot 0 is neither
// playing nor paused, list "SFX\" for "*.mid", pick entry RandomUpTo(22) + 1 and play the
// file of that name from "SFX\Menu\" (the previous pick's name when the listing is
// shorter). F tapped (scan code 33) closes slot 0, so the next step picks again.
void BackgroundMusicStep();

// Demo recording and playback stand between a step and what it depends on outside the
// game. songStopped gets slot 0's answer to "neither playing nor paused" and returns the one
// the step acts on; picked sees the name a pick chose (recording) or replaces it with the
// recorded one (playback). Empty hooks leave the step as it is.
struct RotationHooks {
    bool (*songStopped)(bool stopped) = nullptr;
    void (*picked)(std::string& songFile) = nullptr;
};
void SetRotationHooks(const RotationHooks& hooks);

}  // namespace music
