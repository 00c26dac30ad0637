// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// How a run starts on the player's desktop: the command line's screen choice over the
// player's settings file, FIGURE.pref beside that file, and the folder the songs are in.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "game/loop.h"

namespace game {

// The start options for a played run. The settings folder is runtime::ConfigFolder's; a
// settings file is written there with its commented defaults when none stands there yet
// (never over a file or through a link), then read. --window or --fullscreen wins over the
// file's ANZEIGE. The songs are looked for in SongFolders() (see ChooseSongFolder).
StartOptions DesktopStartOptions(const CommandLine& line);

// The file beside a build-tree program that names the source tree it was built from, one
// absolute path on one line; the build writes it, an install never copies it.
inline constexpr const char* kSourceTreeMarker = "vexmoor-source-tree";

// Where songs are looked for: SongFoldersFrom(the running program's folder).
std::vector<std::string> SongFolders();

// In order: the working folder (""), the installed data folder at the place the build put it
// relative to `programFolder` (a folder path ending in "/"), and the source tree named by a
// kSourceTreeMarker file in `programFolder`; each but the first ends in "/". Only the
// working folder when `programFolder` is empty.
std::vector<std::string> SongFoldersFrom(const std::string& programFolder);

// The first of `folders` whose SFX/ holds a "*.mid" song. When none does, one line on `err`
// names every folder looked in, and the working folder ("") is kept.
std::string ChooseSongFolder(const std::vector<std::string>& folders, std::FILE* err);

}  // namespace game
