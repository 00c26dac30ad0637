// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Screenshots: the 800 x 600 back buffer as a PNG file in the player's pictures folder.
#pragma once
#include <cstdio>
#include <string>

struct SDL_Surface;

namespace runtime {

// Where screenshots go: "vexmoor/" in the pictures folder, which is $XDG_PICTURES_DIR when
// that is an absolute path, else the XDG_PICTURES_DIR line of user-dirs.dirs in the
// configuration home (only the forms "$HOME/..." and "/...", in double quotes; the file is
// never run), else ~/Pictures. Empty where none of them gives an absolute path.
std::string ScreenshotFolder();

// Writes `frame` as a PNG into ScreenshotFolder(), made where missing (0755, a "vexmoor"
// that is a link is refused), named by the local date and time
// (vexmoor-2026-12-25-08-15-03.png, then -2, -3, ... where that name is taken: no file is
// ever replaced). One line on `err` names the file written, or says why none was. The
// path written, or "" when none was.
std::string SaveScreenshot(SDL_Surface* frame, std::FILE* err);

}  // namespace runtime
