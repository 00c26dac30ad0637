// The ground floor of the drawing services: the back buffer every drawing operation writes,
// whether the player sees it, and the window it is shown in. The screen publishes them; the
// sprites, drawing, input and message boxes read them. The game never includes this header.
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

// The screen's side: what the three above give from now on (backBuffer nullptr while no
// screen is open; active only while one is).
void PublishScreen(SDL_Window* window, SDL_Surface* backBuffer, bool active);

// Converts a colour (0x00BBGGRR) to a pixel value for a screen of `depth` bits with the
// given pixel format code (1..7). The open screen always uses code 7 at depth 32.
uint32_t ColourToPixel(int32_t colour, int32_t formatCode, int32_t depth);

}  // namespace runtime
