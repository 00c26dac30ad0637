// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hook of the mixer library: another library name, to stand for a machine without it.
#pragma once

namespace runtime {

// Loads `name` in place of SDL_mixer's library from the next Mixer() on. Only while the mixer
// is closed; a library loaded before stays mapped.
void UseMixerLibraryName(const char* name);

}  // namespace runtime
