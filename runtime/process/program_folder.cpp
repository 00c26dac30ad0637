// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Where the running program's file lies, as SDL finds it for this platform.
#include <SDL.h>

#include "runtime/process/process.h"

namespace runtime {

std::string ProgramFolder() {
    char* const found = SDL_GetBasePath();  // ends in the platform's separator
    if (found == nullptr) {
        return "";
    }
    std::string folder(found);
    SDL_free(found);
    return folder;
}

}  // namespace runtime
