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

// Where songs are looked for, in order: the working folder (""), the installed data folder,
// the source tree the program was built from; each but the first ends in "/".
std::vector<std::string> SongFolders();

// The first of `folders` whose SFX/ holds a "*.mid" song. When none does, one line on `err`
// names every folder looked in, and the working folder ("") is kept.
std::string ChooseSongFolder(const std::vector<std::string>& folders, std::FILE* err);

}  // namespace game
