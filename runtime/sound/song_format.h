// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What a song that is not MIDI holds, judged from its bytes before any decoder is given them:
// the mixer's decoders get only formats they are meant for, and MPEG audio only as an
// unbroken chain of frames whose side information its decoder accepts without complaint.
#pragma once
#include <cstddef>
#include <cstdint>

namespace runtime {

enum class SongFormat { kUnknown, kWave, kOgg, kOpus, kFlac, kMpeg };

// The format of the song in bytes[0..length). MPEG audio (an ID3v2 tag may come first, an
// ID3v1 or APE tag last) counts only when every frame header is valid and leads to the
// next, and every layer III frame's side information fits the frame and its bit reservoir;
// anything else is kUnknown.
SongFormat SongFormatOf(const uint8_t* bytes, size_t length);

}  // namespace runtime
