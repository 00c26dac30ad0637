// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The media-control string interface that the audio player drives: one call takes a
// command text ("open \"x.mid\" type mpegvideo alias MP3_0", "play MP3_0", "status MP3_0
// mode", ...) and a reply buffer, and plays music through the mixer by alias.
#pragma once
#include <cstdint>

namespace runtime {

// SendMediaCommand's results.
enum MediaError : int32_t {
    kMediaOk = 0,
    kMediaUnknownCommand = 1,  // the first word is no command
    kMediaBadSyntax = 2,       // missing or unexpected words, an unclosed quote
    kMediaBadNumber = 3,       // a value that is not a decimal integer
    kMediaOutOfRange = 4,      // a negative time value
    kMediaAliasNotOpen = 5,    // no device under the alias
    kMediaAliasInUse = 6,      // open under an alias that is already open
    kMediaFileNotFound = 7,    // no regular file under the name
    kMediaCannotOpenFile = 8,  // the file is not in a format the mixer plays
    kMediaCannotPlay = 9,      // the mixer refused to start the stream
    kMediaNoAudioDevice = 10,  // the mixer could not be opened
    kMediaReplyTooSmall = 11,  // a status query without room for its reply
};

// Runs one command. Keywords are case-insensitive, aliases too. For status queries the
// reply ("playing", "stopped", "paused", or a number) is written zero-terminated into
// reply[0..replyLength). Returns 0 on success, a non-zero MediaError otherwise.
//   open "<file>" [type <any>] alias <name>   ("\" in the name read as "/")
//   play <alias> [from <ms>] [to <ms>]          (resumes a paused device)
//   pause|resume|stop|close <alias>             ("close all" closes every device)
//   setaudio <alias> volume to <0..1000>        set <alias> speed <n> (stored only)
//   seek <alias> to <ms>|start|end              (stops; the next play starts there)
//   status <alias> mode|volume|speed|length|position   (times in milliseconds)
// The mixer plays one music stream: playing a device stops the stream of any other one,
// which then reports "stopped". A "to" end is applied when the device is next addressed.
int32_t SendMediaCommand(const char* command, char* reply, int32_t replyLength);

// The player's music volume, 0..100 percent (default 100), and a mute switch; both scale
// whatever the devices' own "setaudio ... volume" gives, for every song.
void SetMusicVolume(int32_t percent);
void SetMusicMuted(bool muted);
bool MusicMuted();

// Closes every open device (part of ShutdownRuntime).
void ShutdownMedia();

}  // namespace runtime
