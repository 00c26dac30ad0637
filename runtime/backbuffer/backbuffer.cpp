// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The back buffer as the screen publishes it, and its pixel values.
#include "runtime/backbuffer/backbuffer.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

// The narrowest column tile: 32 pixels, 128 bytes of a row. Wider buffers take wider tiles, so
// that every row's tiles fit one 64-bit mask.
constexpr int32_t kTileShift = 5;
constexpr int32_t kMaskBits = 64;

struct Published {
    SDL_Window* window = nullptr;
    SDL_Surface* backBuffer = nullptr;
    bool active = false;
    bool clearPending = false;  // ClearFrame's fill, left until the buffer is next used
    uint32_t clearPixel = 0;
    // Per row: the tiles drawn on since the last copy of `covered` over the whole buffer (all
    // of them while `covered` is 0), and those drawn on since the last TakeTilesDrawn.
    uint64_t covered = 0;
    int32_t columns = 0;
    int32_t tileShift = kTileShift;
    uint64_t allTiles = 0;
    std::vector<uint64_t> drawnSinceCover;
    std::vector<uint64_t> drawnSinceTaken;
    std::vector<uint64_t> toCover;  // what the last BackBufferTilesToCover gave
    std::vector<uint64_t> taken;    // what the last TakeTilesDrawn gave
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

// Every tile counts as drawn on, as far as `covered` and TakeTilesDrawn are concerned.
void MarkAllDrawn() {
    published.covered = 0;
    std::fill(published.drawnSinceTaken.begin(), published.drawnSinceTaken.end(),
              published.allTiles);
}

// The tiles that columns left .. right - 1 (left < right) touch.
uint64_t TilesOf(int32_t left, int32_t right) {
    const int32_t first = left >> published.tileShift;
    const int32_t last = (right - 1) >> published.tileShift;
    return (~uint64_t{0} >> (kMaskBits - 1 - last)) & (~uint64_t{0} << first);
}

// Tiles and row flags for `back`'s size, every pixel drawn.
void ResetRows(const SDL_Surface* back) {
    const size_t rows = back != nullptr ? static_cast<size_t>(back->h) : 0;
    published.columns = back != nullptr ? back->w : 0;
    published.tileShift = __builtin_ctz(static_cast<uint32_t>(TileWidthFor(published.columns)));
    published.allTiles = published.columns > 0 ? TilesOf(0, published.columns) : 0;
    published.covered = 0;
    published.drawnSinceCover.assign(rows, published.allTiles);
    published.drawnSinceTaken.assign(rows, published.allTiles);
}

}  // namespace

int32_t TileWidthFor(int32_t columns) {
    int32_t shift = kTileShift;
    while (columns > 0 && (columns - 1) >> shift >= kMaskBits) {
        ++shift;
    }
    return int32_t{1} << shift;
}

SDL_Surface* BackBufferUntold() {
    if (published.clearPending && published.backBuffer != nullptr) {
        published.clearPending = false;
        FillBackBuffer(published.backBuffer, published.clearPixel);
        MarkAllDrawn();
    }
    return published.backBuffer;
}

SDL_Surface* BackBuffer() {
    SDL_Surface* back = BackBufferUntold();
    MarkAllDrawn();
    return back;
}

void MarkDrawn(int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto rows = static_cast<int64_t>(published.drawnSinceTaken.size());
    const int64_t top = std::clamp<int64_t>(y, 0, rows);
    const int64_t bottom = std::clamp<int64_t>(int64_t{y} + height, top, rows);
    const int64_t left = std::clamp<int64_t>(x, 0, published.columns);
    const int64_t right = std::clamp<int64_t>(int64_t{x} + width, left, published.columns);
    if (left == right) {
        return;
    }
    const uint64_t tiles = TilesOf(static_cast<int32_t>(left), static_cast<int32_t>(right));
    uint64_t* cover = published.drawnSinceCover.data();
    uint64_t* taken = published.drawnSinceTaken.data();
    for (int64_t row = top; row < bottom; ++row) {
        cover[row] |= tiles;
        taken[row] |= tiles;
    }
}

TileRows BackBufferTilesToCover(uint64_t picture) {
    std::vector<uint64_t>& rows = published.drawnSinceCover;
    if (published.covered != picture) {
        std::fill(rows.begin(), rows.end(), published.allTiles);
    }
    published.covered = picture;
    uint64_t* taken = published.drawnSinceTaken.data();
    for (size_t y = 0; y < rows.size(); ++y) {
        taken[y] |= rows[y];
    }
    // What is handed out is what the caller copies; from then on no tile differs from it.
    published.toCover.swap(rows);
    rows.assign(published.toCover.size(), 0);
    return TileRows{published.toCover.data(), int32_t{1} << published.tileShift};
}

TileRows TakeTilesDrawn() {
    published.taken.swap(published.drawnSinceTaken);
    published.drawnSinceTaken.assign(published.taken.size(), 0);
    return TileRows{published.taken.data(), int32_t{1} << published.tileShift};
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
    return BackBufferUntold();
}

void ClearBackBufferLater(uint32_t pixel) {
    published.clearPending = published.backBuffer != nullptr;
    published.clearPixel = pixel;
}

bool ScreenActive() { return published.active; }

SDL_Window* GameWindow() { return published.window; }

void PublishScreen(SDL_Window* window, SDL_Surface* backBuffer, bool active) {
    const bool sameBuffer = backBuffer == published.backBuffer;
    published.window = window;
    published.backBuffer = backBuffer;
    published.active = active;
    published.clearPending = sameBuffer && published.clearPending;
    if (!sameBuffer) {
        ResetRows(backBuffer);
    }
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
