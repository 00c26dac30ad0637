// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary bytes for the MIDI reader. A song it accepts must keep its promises: events in
// time order within the song's length, within the event limit, channel messages only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/sound/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<runtime::MidiSong> song = runtime::ReadMidiSong(data, size);
    if (!song) return 0;
    if (song->events.size() > runtime::kMaxMidiEvents ||
        song->lengthMicros > runtime::kMaxMidiSongMicros || song->lengthMicros < 0) {
        std::abort();
    }
    int64_t previous = 0;
    for (const runtime::MidiEvent& e : song->events) {
        if (e.micros < previous || e.micros > song->lengthMicros || e.status < 0x80 ||
            e.status >= 0xF0 || e.data1 > 0x7F || e.data2 > 0x7F) {
            std::abort();
        }
        previous = e.micros;
    }
    return 0;
}
