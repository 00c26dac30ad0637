// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The ground floor of the drawing services: the back buffer every drawing operation writes,
// whether the player sees it, and the window it is shown in. The screen publishes them; the
// sprites, drawing, input and message boxes read them. The game never includes this header.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace runtime {

// The 800 x 600 XRGB8888 back buffer while a screen is open, else nullptr. A ClearFrame
// still pending is done first.
SDL_Surface* BackBuffer();

// The back buffer's size while a screen is open, else 0 x 0. Unlike BackBuffer, a pending
// ClearFrame stays pending: asking the size is no use of the pixels.
struct BufferSize {
    int32_t width;
    int32_t height;
};
BufferSize BackBufferSize();

// The back buffer for a draw that replaces every pixel of the rectangle at (x, y), width x
// height: where that covers the whole buffer, a pending ClearFrame is dropped instead of done.
// Call it only when the draw follows for certain (the screen is active).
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
