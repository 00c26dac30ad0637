// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Numbered sprites: BMP images decoded from memory, opaque and keyed blits, screen grabs
// and the pixel-exact contact test.
#pragma once
#include <cstddef>
#include <cstdint>

namespace runtime {

// The see-through colour of keyed sprites, quads and contact tests: pure black.
constexpr uint32_t KeyColour = 0;

// Makes sprite `number` from the BMP file image bytes[0..length). Mode bit 4 marks a
// texture that MakeQuad can turn. Never reads outside the data: a corrupt or truncated
// image gives 0 and leaves the slot empty. Non-zero on success.
int32_t SpriteFromBitmap(int32_t number, const uint8_t* bytes, size_t length, int32_t mode = 0);

// Starts making a sprite of the BMP file image bytes[0..length) on a thread of its own; the
// next SpriteFromBitmap given these same bytes (same address and length) takes it, waiting
// if it is not done, and gives what it would have made itself. The bytes must stay until
// then. For large images wanted later in start-up.
void SpriteFromBitmapAhead(const uint8_t* bytes, size_t length);

// Draws a sprite with its top-left corner at (x, y), clipped to the screen.
void DrawSprite(int32_t number, int32_t x, int32_t y);

// As DrawSprite, but pixels equal to KeyColour leave the screen unchanged.
void DrawSpriteKeyed(int32_t number, int32_t x, int32_t y);

// One keyed draw of a batch: sprite number and top-left corner.
struct KeyedDraw {
    int32_t sprite;
    int32_t x;
    int32_t y;
};

// The same picture as DrawSpriteKeyed for each draw in order, without the draws that a
// later identical draw (same sprite, same place) of the batch paints over again.
void DrawSpritesKeyed(const KeyedDraw* draws, size_t count);

// Makes sprite `number` from a rectangle of the frame being drawn; 0 (slot empty) unless
// the rectangle lies wholly inside the back buffer.
int32_t GrabScreenSprite(int32_t number, int32_t x, int32_t y, int32_t width, int32_t height);

// 1 when a non-key pixel of sprite s1 placed at (x1, y1) lies on a non-key pixel of s2
// placed at (x2, y2), else 0. Boxes are rejected first, as half-open rectangles.
int32_t SpritesTouch(int32_t s1, int32_t x1, int32_t y1, int32_t s2, int32_t x2, int32_t y2);

// Size of a sprite, 0 for an empty number.
int32_t SpriteWidth(int32_t number);
int32_t SpriteHeight(int32_t number);

// Creates the empty sprite table with room for 64 sprites (PrepareSprites calls it).
void PrepareSpriteTable();

// Frees every sprite (CloseGameScreen and ShutdownRuntime call it).
void FreeAllSprites();

}  // namespace runtime
