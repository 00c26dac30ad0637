// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// One log for what the libraries under the sound service say (the synthesiser, the mixer and
// its decoders): it cannot flood standard error, and file text in it cannot move a terminal.
#pragma once

namespace runtime {

// Writes "vexmoor: <source> error|warning: <message>" with control characters replaced; at
// most eight lines in ten seconds, what is held back counted in one later line. True when
// the line was written, false when the rate limit held it back. Any thread may call it.
bool LogLibraryMessage(const char* source, bool error, const char* message);

// Where written lines go (standard error by default); nullptr restores that.
using LibraryLogSink = void (*)(const char* line);
void SetLibraryLogSink(LibraryLogSink sink);

// Sends SDL's own log (SDL_mixer's messages among it) to LogLibraryMessage as "mixer".
void RouteMixerLog();

}  // namespace runtime
