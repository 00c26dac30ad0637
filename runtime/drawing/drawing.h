// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Text and boxes drawn into the frame being drawn, in the built-in 8 x 16 bitmap font.
#pragma once
#include <cstdint>

namespace runtime {

// Drawing mode bits for SetDrawingMode.
constexpr int32_t kDrawTransparentText = 1;  // text without filled character cells
constexpr int32_t kDrawInvert = 2;           // invert the destination instead of painting
constexpr int32_t kDrawOutline = 4;          // boxes as outlines only

// The colour 0x00BBGGRR: r + g * 256 + b * 65536, components unmasked.
int32_t MakeColour(int32_t r, int32_t g, int32_t b);

// The back buffer's drawing target (non-zero), or 0 when there is no drawable screen or a
// drawing is already open on it.
int32_t ScreenTarget();

// Opens drawing on a target (ending any open drawing first) with mode 0. Returns non-zero
// when drawing is open; with target 0 nothing can be drawn until the next good BeginDrawing.
int32_t BeginDrawing(int32_t target);

// Sets the mode bits above for the open drawing.
void SetDrawingMode(int32_t mode);

// Draws one line of Latin-1 text with the top-left corner of its first cell at (x, y).
// Returns the x just past the text (x for an empty text), 0 when drawing is not open.
int32_t DrawLabel(int32_t x, int32_t y, const char* text, int32_t colour);

// A box covering exactly width x height pixels from (x, y), filled unless mode bit 4,
// clipped to the screen whatever its bounds; a 1 x 1 box sets its pixel in every mode.
void DrawBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);

// Closes the open drawing; PresentFrame also ends a drawing left open.
void EndDrawing();

// Size of one character cell of the built-in font.
constexpr int32_t kFontCellWidth = 8;
constexpr int32_t kFontCellHeight = 16;

}  // namespace runtime
