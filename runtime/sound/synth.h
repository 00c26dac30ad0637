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

// The soundfont used: the first regular file of SDL_SOUNDFONTS' list (separated by ':', on
// Windows by ';'), of TimGM6mb.sf2 beside the program, and of the installed General MIDI
// fonts; empty when there is none.
std::string FindSoundFont();

// A synthesiser at `rate` frames per second with the soundfont loaded. Loading takes tens of
// milliseconds, so this runs on the music engine's own thread, once. Without a soundfont it
// renders silence. Nothing when the library cannot make a synthesiser.
std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate);

}  // namespace runtime
