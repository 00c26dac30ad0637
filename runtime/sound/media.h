// The media-control string interface that the audio player drives: one call takes a
// command text ("open \"x.mid\" type mpegvideo alias MP3_0", "play MP3_0", "status MP3_0
// mode", ...) and a reply buffer, and plays music through the mixer by alias.
#pragma once
#include <cstdint>

namespace runtime {

// Runs one command. Keywords are case-insensitive, aliases too. For status queries the
// reply ("playing", "stopped", "paused", or a number) is written zero-terminated into
// reply[0..replyLength). Returns 0 on success, a non-zero error code otherwise.
int32_t SendMediaCommand(const char* command, char* reply, int32_t replyLength);

// Replaces SendMediaCommand's implementation (a recording stand-in in tests); nullptr
// restores the real one.
using MediaCommandHandler = int32_t (*)(const char* command, char* reply, int32_t replyLength);
void SetMediaCommandHandler(MediaCommandHandler handler);

// Closes every open device (part of ShutdownRuntime).
void ShutdownMedia();

}  // namespace runtime
