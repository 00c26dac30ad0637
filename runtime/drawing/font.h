// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Private to the drawing service: the built-in 8 x 16 bitmap font.
#pragma once
#include <cstdint>

namespace runtime {

// The 16 rows of a character's glyph, top first, bit 7 the leftmost pixel; all zero for a
// character the font does not have (drawn as an empty cell).
const uint8_t* GlyphRows(uint8_t character);

// Whether the font has a glyph for the character (ASCII 32..126 and the German letters).
bool FontHasGlyph(uint8_t character);

}  // namespace runtime
