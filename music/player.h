// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The audio player: media-control devices named by slot (alias "MP3_" + slot), one command
// text per call. Keeps no state; the open devices belong to the media service.
#pragma once
#include <cstdint>
#include <string>

namespace music {

// "OPEN \"<file>\" Type MPEGVIDEO ALIAS MP3_<slot>". 1 when the device opened, else 0 (also
// when the slot is already open). A name holding a double quote is refused (0, nothing
// sent): it could end the quoted name and add words to the command.
int32_t MP3_Load(int32_t slot, const std::string& file);

// These return the media service's error code, 0 on success.
int32_t MP3_Play(int32_t slot);                                 // "play MP3_<slot>"
int32_t MP3_PlayFromStart(int32_t slot);                        // ... " from 0"
int32_t MP3_PlayRange(int32_t slot, int32_t from, int32_t to);  // ... " from <f> to <t>"
int32_t MP3_Pause(int32_t slot);
int32_t MP3_Resume(int32_t slot);
int32_t MP3_Stop(int32_t slot);
int32_t MP3_Close(int32_t slot);
int32_t MP3_SetVolume(int32_t slot, int32_t volume);  // "SetAudio MP3_<slot> volume to <v>"
int32_t MP3_SetSpeed(int32_t slot, int32_t speed);    // "set MP3_<slot> Speed <s>"
int32_t MP3_Seek(int32_t slot, int32_t position);     // "Seek MP3_<slot> to <p>"

// 1 when the reply is exactly "playing", -1 for "paused", 0 for "stopped", any other reply
// or an error (a slot that is not open).
int32_t MP3_Status(int32_t slot);

// The reply as a number (errors give 0); times in the device's format, milliseconds here.
int32_t MP3_GetVolume(int32_t slot);
int32_t MP3_GetSpeed(int32_t slot);
int32_t MP3_GetLength(int32_t slot);
int32_t MP3_GetPosition(int32_t slot);

// "HH:MM:SS" from milliseconds; hours do not wrap and are cut to their first two digits.
std::string MP3_FormatTime(int32_t ms);

// Set window control 1's text and value (no controls exist, so nothing shows). Return 0.
int32_t MP3_ShowVolume(int32_t volume);
int32_t MP3_ShowSpeed(int32_t speed);
// Value: position * 1000 / length (64-bit intermediate), 0 when length <= 0.
int32_t MP3_ShowPosition(int32_t position, int32_t length);

}  // namespace music
