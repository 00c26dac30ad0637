// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the synthesiser host: its log as the library feeds it, and a library that
// cannot make a synthesiser.
#pragma once

namespace runtime {

// Hands one message to the synthesiser's log as libfluidsynth would; true when it was
// written, false when the rate limit held it back.
bool LogSynthMessage(int level, const char* message);

// Where written log lines go (standard error by default); nullptr restores that.
using SynthLogSink = void (*)(const char* line);
void SetSynthLogSink(SynthLogSink sink);

// While true, the library's every synthesiser is taken as refused (MakeGeneralMidiSynth
// gives nothing, as when new_fluid_synth fails).
void RefuseSynthesiser(bool refuse);

// Whether RefuseSynthesiser holds: what every host asks before it makes a synthesiser.
bool SynthesiserRefused();

}  // namespace runtime
