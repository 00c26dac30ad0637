// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the MIDI music engine.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/sound/midi_file.h"

namespace runtime {

// `song` from fromMillis to its end, tail included, rendered at once by a synthesiser of its
// own as the engine renders it at full volume: interleaved stereo 16-bit frames.
std::vector<int16_t> RenderMidiSong(const MidiSong& song, int32_t fromMillis, int32_t rate);

// True once the engine's thread has made its synthesiser and loaded the soundfont.
bool MidiSynthReady();

// True once the engine's thread has nothing left to do for now: it took up the latest request
// and has the song rendered ahead (or to its end), or there is no song, or no synthesiser.
bool MidiEngineRenderedAhead();

// How many files LoadMidiSong has read since the program started.
int64_t MidiFilesRead();

}  // namespace runtime
