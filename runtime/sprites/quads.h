// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Rotated sprites ("quads"): textured four-corner shapes made from mode-4 sprites, turned
// about their centre and drawn with KeyColour see-through.
#pragma once
#include <cstdint>

namespace runtime {

// Creates the quad table (room for 64). Must follow PrepareSprites. 1 on success.
int32_t PrepareQuads();

// Makes quad `quad` from sprite `sprite`, which must have been made with mode bit 4;
// otherwise the slot stays empty and the result is 0.
int32_t MakeQuad(int32_t quad, int32_t sprite);

// Opens quad drawing for this frame; 1 when quads may be drawn, else 0.
int32_t BeginQuads();

// Sets the corners for a turn of `angle` degrees about the image centre (clockwise on
// screen). Mode 0: absolute angle; otherwise added to the stored angle.
void RotateQuad(int32_t quad, int32_t angle, int32_t mode);

// Draws the quad with its corners offset by (x, y), nearest-texel, KeyColour see-through.
void DrawQuad(int32_t quad, int32_t x, int32_t y);

// Closes the quad drawing opened by BeginQuads.
void EndQuads();

// One corner of a quad in screen pixels, relative to the quad's drawing position.
struct QuadCorner {
    int32_t x;
    int32_t y;
};

// The current corners in the order top-left, top-right, bottom-right, bottom-left;
// false for an empty quad number.
bool QuadCorners(int32_t quad, QuadCorner corners[4]);

// Releases the quad device (CloseGameScreen) and frees all quads (ShutdownRuntime).
void ReleaseQuadDevice();
void FreeAllQuads();

}  // namespace runtime
