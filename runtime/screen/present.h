// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: how the back buffer reaches the window. Two paths, chosen per machine:
// a streaming texture on an accelerated renderer, or the window's own surface with the
// scaling done here, where the only renderer would be a software rasteriser.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace runtime {

enum class PresentPath { None, Texture, WindowSurface };

// Where the picture lands in an output of outWidth x outHeight: the largest whole factor
// that fits, and the letterboxed rectangle (that factor's size with wholeFactorsOnly,
// else the largest size of the picture's aspect that fits).
struct PictureLayout {
    int32_t factor;
    int32_t x, y, width, height;
};
PictureLayout LayOutPicture(int32_t outWidth, int32_t outHeight, int32_t width, int32_t height,
                            bool wholeFactorsOnly);

// Whether an OpenGL renderer name is that of a software rasteriser.
bool IsSoftwareRasteriser(const char* glRenderer);

// Decides, before the window exists, which path to prepare for; returns the extra window
// flags that path needs (SDL_WINDOW_OPENGL for the renderer). None under the dummy driver.
uint32_t ChoosePresentPath();

// Readies the chosen path for the open window and a back buffer of width x height; may fall back
// from the texture to the window surface when the renderer turns out to be a software rasteriser.
// False when nothing works.
bool OpenPresent(SDL_Window* window, int32_t width, int32_t height);

// Readies the finished 800 x 600 back buffer for showing, letterboxed: nearest by the largest
// whole factor, then bilinear the rest of the way, or whole factors only with black borders
// (scaled into the window surface, where only the rows that changed since the last frame are
// made again and later sent, or uploaded and drawn on the renderer). True when ready;
// false when a call on the way failed (SDL_GetError says which).
bool PrepareFrame(SDL_Window* window, SDL_Surface* back, bool wholeFactorsOnly);

// Hands what PrepareFrame readied to the display; little work, so that it can follow the
// pacing sleep at once. True when shown, and also without a path (nothing to show on).
bool ShowPreparedFrame(SDL_Window* window);

// The window manager lost part of the window (an expose): the next present sends all of it,
// borders too, not only the picture.
void ResendWholeWindow();

// Shows again what the last ShowPreparedFrame showed (the window manager lost part of it),
// without reading the back buffer, which may hold a frame left half drawn. True when shown.
bool ShowLastFrameAgain(SDL_Window* window, const SDL_Surface* back, bool wholeFactorsOnly);

// Releases the renderer or forgets the surface layout; the window stays.
void ClosePresent();

// The path in use (None before OpenPresent or without a display).
PresentPath CurrentPresentPath();

}  // namespace runtime
