// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The ground floor of the drawing services: the back buffer every drawing operation writes,
// whether the player sees it, and the window it is shown in. The screen publishes them; the
// sprites, drawing, input and message boxes read them. The game never includes this header.
#pragma once
#include <bit>
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace runtime {

// The 800 x 600 XRGB8888 back buffer while a screen is open, else nullptr. A ClearFrame
// still pending is done first. The caller may draw anywhere on it: every pixel counts as drawn.
SDL_Surface* BackBuffer();

// The same for a caller that only reads the buffer, or that tells the rectangle it draws on
// with MarkDrawn before drawing it.
SDL_Surface* BackBufferUntold();

// The pixels at columns x .. x + width - 1 of rows y .. y + height - 1 (clipped to the
// buffer) count as drawn on.
void MarkDrawn(int32_t x, int32_t y, int32_t width, int32_t height);

// Tiles of the buffer's rows. Its columns fall into tiles of `tileWidth` (the last one may be
// narrower than the others); per row, bit t of the row's mask stands for columns
// t * tileWidth .. (t + 1) * tileWidth - 1.
struct TileRows {
    const uint64_t* rows;  // one mask per row of the buffer
    int32_t tileWidth;
};

// Calls use(first, end) for each run of neighbouring tiles first .. end - 1 in the mask
// `tiles`, lowest first.
template <typename Use>
void ForEachTileRun(uint64_t tiles, Use use) {
    while (tiles != 0) {
        const int32_t first = std::countr_zero(tiles);
        const int32_t end = first + std::countr_one(tiles >> first);
        use(first, end);
        tiles = end < 64 ? tiles & (~uint64_t{0} << end) : 0;
    }
}

// The tile width of a buffer `columns` wide: 32, or the least power of two over that which
// lets a row's tiles fit one 64-bit mask.
int32_t TileWidthFor(int32_t columns);

// For a copy of `picture` over the whole buffer, which the caller then makes at once: per row,
// the tiles that may not hold that part of the picture (every tile, unless the last such copy
// was of the same picture and nothing was drawn on the tile since). `picture` is a number no
// other picture had; the rows with tiles to copy count as drawn. Valid until the next call.
TileRows BackBufferTilesToCover(uint64_t picture);

// Per row: the tiles drawn on since the last call (every tile at first and after another buffer
// was published), then they all start again at none. Valid until the next call.
TileRows TakeTilesDrawn();

// The back buffer's size while a screen is open, else 0 x 0. Unlike BackBuffer, a pending
// ClearFrame stays pending: asking the size is no use of the pixels.
struct BufferSize {
    int32_t width;
    int32_t height;
};
BufferSize BackBufferSize();

// The back buffer for a draw that replaces every pixel of the rectangle at (x, y), width x
// height: where that covers the whole buffer, a pending ClearFrame is dropped instead of done.
// Call it only when the draw follows for certain (the screen is active). The draw tells its
// rectangle as BackBufferUntold's callers do.
SDL_Surface* BackBufferToReplace(int32_t x, int32_t y, int32_t width, int32_t height);

// The screen's ClearFrame: the back buffer is filled with `pixel` when it is next used, and
// not at all where an opaque draw covers all of it first (the background of every frame).
void ClearBackBufferLater(uint32_t pixel);

// True while a screen is open and the player's (focused, shown, not minimised): every draw
// operation tests this first, and the mouse is only read then.
bool ScreenActive();

// The game window (created by PrepareSprites), or nullptr.
SDL_Window* GameWindow();

// The screen's side: what the three above give from now on (backBuffer nullptr while no
// screen is open; active only while one is). A pending clear of another buffer is dropped.
void PublishScreen(SDL_Window* window, SDL_Surface* backBuffer, bool active);

// Converts a colour (0x00BBGGRR) to a pixel value for a screen of `depth` bits with the
// given pixel format code (1..7). The open screen always uses code 7 at depth 32.
uint32_t ColourToPixel(int32_t colour, int32_t formatCode, int32_t depth);

}  // namespace runtime
