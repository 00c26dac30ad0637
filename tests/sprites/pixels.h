// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Reading pixels of the back buffer and of sprites in the sprite and drawing tests.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/sprites/sprite_store.h"

namespace testpix {

inline uint32_t At(const SDL_Surface* s, int32_t x, int32_t y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<size_t>(y) * s->pitch)[x];
}

// Reads leave the back buffer's rows as they are: none counts as drawn on by a look at it.
inline uint32_t Screen(int32_t x, int32_t y) { return At(runtime::BackBufferUntold(), x, y); }

inline uint32_t Sprite(int32_t number, int32_t x, int32_t y) {
    return At(runtime::SpriteSurface(number), x, y);
}

// How many back buffer pixels satisfy `test` (x, y, pixel).
inline int32_t CountScreen(const std::function<bool(int32_t, int32_t, uint32_t)>& test) {
    const SDL_Surface* s = runtime::BackBufferUntold();
    int32_t count = 0;
    for (int32_t y = 0; y < s->h; ++y) {
        for (int32_t x = 0; x < s->w; ++x) {
            count += test(x, y, At(s, x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The whole back buffer, row after row without padding: frames to compare.
inline std::vector<uint32_t> CopyOfScreen() {
    const SDL_Surface* back = runtime::BackBufferUntold();
    std::vector<uint32_t> pixels(static_cast<size_t>(back->w) * back->h);
    for (int32_t y = 0; y < back->h; ++y) {
        std::memcpy(
            pixels.data() + static_cast<size_t>(y) * back->w,
            static_cast<const uint8_t*>(back->pixels) + static_cast<size_t>(y) * back->pitch,
            static_cast<size_t>(back->w) * 4);
    }
    return pixels;
}

inline int32_t CountScreenNot(uint32_t background) {
    return CountScreen([background](int32_t, int32_t, uint32_t p) { return p != background; });
}

}  // namespace testpix
