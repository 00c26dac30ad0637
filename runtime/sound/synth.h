// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The General MIDI synthesiser host: libfluidsynth with an installed General MIDI soundfont,
// its messages sent to our own rate-limited log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/sound/sequencer.h"

namespace runtime {

// The soundfont used: the first of SDL_SOUNDFONTS' list (separated by ':') that is a regular
// file, else the first installed General MIDI font; empty when there is none.
std::string FindSoundFont();

// A synthesiser at `rate` frames per second with the soundfont loaded. Loading takes tens of
// milliseconds, so this runs on the music engine's own thread, once. Without a soundfont it
// renders silence. Nothing when the library cannot make a synthesiser.
std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate);

}  // namespace runtime
