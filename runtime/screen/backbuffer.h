// Runtime-internal view of the screen for the other runtime services; the game never
// includes this header.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace runtime {

// The 800 x 600 XRGB8888 back buffer while a screen is open, else nullptr.
SDL_Surface* BackBuffer();

// True while a screen is open and the player's (focused, shown, not minimised): every draw
// operation tests this first, and the mouse is only read then.
bool ScreenActive();

// The game window (created by PrepareSprites), or nullptr.
SDL_Window* GameWindow();

}  // namespace runtime
