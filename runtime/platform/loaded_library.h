// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: a shared library opened at run time and its functions looked up by name,
// so that the program does not need it to start (SDL_mixer, the synthesiser, SDL_image, and
// Xlib beside SDL's own).
#pragma once
#include <SDL.h>

namespace runtime {

// The library's file name on the system built for: `posix` (a soname) or `windows` (a DLL).
constexpr const char* LibraryFileName([[maybe_unused]] const char* posix,
                                      [[maybe_unused]] const char* windows) {
#if defined(_WIN32)
    return windows;
#else
    return posix;
#endif
}

// Opens the library `name` on construction; Find fills a function pointer from it. The
// library stays loaded for the rest of the process.
class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* name) : library_(SDL_LoadObject(name)) {}

    // Sets *call to the library's function `name`, nullptr where there is none.
    template <typename Call>
    void Find(const char* name, Call* call) {
        void* const found = library_ != nullptr ? SDL_LoadFunction(library_, name) : nullptr;
        *call = reinterpret_cast<Call>(found);
        allFound_ = allFound_ && found != nullptr;
    }

    // True when the library was opened and every Find so far found its function.
    bool AllFound() const { return library_ != nullptr && allFound_; }

  private:
    void* library_;
    bool allFound_ = true;
};

// The calls of library `name` that `findAll(library, calls)` looks up, once for each call site
// (each lambda is a type of its own); nullptr where the library or one of them is missing.
template <typename Calls, typename FindAll>
const Calls* CallsOnce(const char* name, FindAll findAll) {
    static Calls calls{};
    static const bool found = [name, &findAll] {
        LoadedLibrary library(name);
        findAll(library, calls);
        return library.AllFound();
    }();
    return found ? &calls : nullptr;
}

}  // namespace runtime
