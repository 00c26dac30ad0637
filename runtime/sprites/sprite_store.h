// Runtime-internal access to the sprite table for the screen and the quads.
#pragma once
#include <cstdint>

struct SDL_Surface;

namespace runtime {

// Creates the empty sprite table with room for 64 sprites (PrepareSprites calls it).
void PrepareSpriteTable();

// Frees every sprite (CloseGameScreen and shutdown call it).
void FreeAllSprites();

// The pixels of sprite `number` (XRGB8888) and its mode flags; nullptr / 0 when empty.
SDL_Surface* SpriteSurface(int32_t number);
int32_t SpriteMode(int32_t number);

}  // namespace runtime
