// Runtime-internal view of the screen for the other runtime services; the game never
// includes this header.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace runtime {

// The 800 x 600 XRGB8888 back buffer while a screen is open, else nullptr. A ClearFrame
// still pending is done first.
SDL_Surface* BackBuffer();

// The back buffer for a draw that replaces every pixel of the rectangle at (x, y), width x
// height: where that covers the whole buffer, a pending ClearFrame is dropped instead of done.
// Call it only when the draw follows for certain (the screen is active).
SDL_Surface* BackBufferToReplace(int32_t x, int32_t y, int32_t width, int32_t height);

// True while a screen is open and the player's (focused, shown, not minimised): every draw
// operation tests this first, and the mouse is only read then.
bool ScreenActive();

// The game window (created by PrepareSprites), or nullptr.
SDL_Window* GameWindow();

}  // namespace runtime
