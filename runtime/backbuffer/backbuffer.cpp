// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The back buffer as the screen publishes it, and its pixel values.
#include "runtime/backbuffer/backbuffer.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

struct Published {
    SDL_Window* window = nullptr;
    SDL_Surface* backBuffer = nullptr;
    bool active = false;
    bool clearPending = false;  // ClearFrame's fill, left until the buffer is next used
    uint32_t clearPixel = 0;
};

Published published;

// Fills the back buffer with plain cached stores: SDL_FillRect streams past the cache, which
// makes the background copy that follows in every frame run at memory speed.
void FillBackBuffer(SDL_Surface* back, uint32_t pixel) {
    auto* rows = static_cast<uint8_t*>(back->pixels);
    if (pixel == 0) {
        std::memset(rows, 0, static_cast<size_t>(back->pitch) * static_cast<size_t>(back->h));
        return;
    }
    for (int y = 0; y < back->h; ++y) {
        std::fill_n(reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * back->pitch),
                    back->w, pixel);
    }
}

}  // namespace

SDL_Surface* BackBuffer() {
    if (published.clearPending && published.backBuffer != nullptr) {
        published.clearPending = false;
        FillBackBuffer(published.backBuffer, published.clearPixel);
    }
    return published.backBuffer;
}

BufferSize BackBufferSize() {
    const SDL_Surface* back = published.backBuffer;
    return back != nullptr ? BufferSize{back->w, back->h} : BufferSize{0, 0};
}

SDL_Surface* BackBufferToReplace(int32_t x, int32_t y, int32_t width, int32_t height) {
    const SDL_Surface* back = published.backBuffer;
    if (back != nullptr && x <= 0 && y <= 0 && int64_t{x} + width >= back->w &&
        int64_t{y} + height >= back->h) {
        published.clearPending = false;
    }
    return BackBuffer();
}

void ClearBackBufferLater(uint32_t pixel) {
    published.clearPending = published.backBuffer != nullptr;
    published.clearPixel = pixel;
}

bool ScreenActive() { return published.active; }

SDL_Window* GameWindow() { return published.window; }

void PublishScreen(SDL_Window* window, SDL_Surface* backBuffer, bool active) {
    const bool sameBuffer = backBuffer == published.backBuffer;
    published = Published{window, backBuffer, active, sameBuffer && published.clearPending,
                          published.clearPixel};
}

uint32_t ColourToPixel(int32_t colour, int32_t formatCode, int32_t depth) {
    const uint32_t value = static_cast<uint32_t>(colour);
    const uint32_t r = value & 0xFF;
    const uint32_t g = (value >> 8) & 0xFF;
    const uint32_t b = (value >> 16) & 0xFF;
    if (depth == 32 || depth == 24) {
        if (formatCode == 6 || formatCode == 4) {
            return r + g * 256 + b * 65536;
        }
        return b + g * 256 + r * 65536;
    }
    if (depth == 16 && formatCode == 3) {
        return ((r / 8) << 11) + ((g / 4) << 5) + (b / 8);
    }
    if (depth == 16 || depth == 15) {
        return ((r / 8) << 10) + ((g / 8) << 5) + (b / 8);
    }
    return value;  // 8 bits: the colour value is the palette index
}

}  // namespace runtime
