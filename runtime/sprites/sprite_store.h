// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The sprite service's own: the sprite table as the quads read it.
#pragma once
#include <cstdint>

struct SDL_Surface;

namespace runtime {

// The pixels of sprite `number` (XRGB8888) and its mode flags; nullptr / 0 when empty.
SDL_Surface* SpriteSurface(int32_t number);
int32_t SpriteMode(int32_t number);

}  // namespace runtime
