// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hook of the mixer library: another library name, to stand for a machine without it.
#pragma once

namespace runtime {

// Loads `name` in place of SDL_mixer's library. Only before the process first loads it.
void UseMixerLibraryName(const char* name);

}  // namespace runtime
