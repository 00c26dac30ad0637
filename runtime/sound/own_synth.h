// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Our own General MIDI synthesiser on a SoundFont 2 bank: sixteen channels (drums on channel
// 10), a capped set of voices, deterministic to the last bit on every system.
#pragma once
#include <cstdint>
#include <memory>

#include "runtime/sound/sequencer.h"
#include "runtime/sound/soundfont.h"

namespace runtime {

// Voices that sound at once; a note beyond them takes the quietest released voice, else the
// oldest.
constexpr int32_t kMaxOwnVoices = 64;

// A synthesiser at `rate` frames per second playing `font` (silence when it is null), its
// output scaled by `gain`.
std::unique_ptr<MidiSynth> MakeSoundFontSynth(std::shared_ptr<const SoundFont> font, int32_t rate,
                                              double gain);

}  // namespace runtime
