// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Standard MIDI File reader: formats 0 and 1 (optionally wrapped in a RIFF "RMID" form) into
// one time-ordered list of channel messages, with times from the song's tempo map.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace runtime {

// Limits no real song reaches; a file beyond any of them is refused.
constexpr size_t kMaxMidiFileBytes = size_t{4} << 20;
constexpr uint32_t kMaxMidiTracks = 256;
constexpr size_t kMaxMidiEvents = 100000;  // of every kind, meta and sysex too
constexpr int64_t kMaxMidiSongMicros = int64_t{3600} * 1000000;  // one hour

// One channel message (status 0x80..0xEF) at its time from the start of the song.
struct MidiEvent {
    int64_t micros = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;  // 0 for the one-byte messages (program, channel pressure)
};

struct MidiSong {
    std::vector<MidiEvent> events;  // by time; events of the same time in file order
    int64_t lengthMicros = 0;       // the end of the longest track
};

// Reads bytes[0..length) and never past it, whatever the chunks claim. Sysex and meta events
// are skipped by their lengths; tempo changes shape the times. Nothing for a file that is
// not a whole, well-formed song within the limits above.
std::optional<MidiSong> ReadMidiSong(const uint8_t* bytes, size_t length);

}  // namespace runtime
