// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Text and boxes drawn straight into the back buffer while a drawing is open.
#include "runtime/drawing/drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/drawing/font.h"

namespace runtime {
namespace {

// The back buffer's target: kind 7, a context with direct pixel access.
constexpr int32_t kScreenTargetKind = 7;
constexpr int32_t kScreenFormatCode = 7;
constexpr uint32_t kWhitePixel = 0x00FFFFFFu;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

struct DrawingState {
    bool open = false;
    int32_t mode = 0;
    int32_t frontColour = 0;
};

DrawingState drawing;

// The back buffer to draw on, the rectangle at (x, y), width x height, of it counted as drawn
// (a label may reach past the largest coordinate); nullptr while no drawing is open on an
// active screen.
SDL_Surface* Canvas(int32_t x, int32_t y, int64_t width, int32_t height) {
    if (!drawing.open || !ScreenActive()) {
        return nullptr;
    }
    SDL_Surface* canvas = BackBufferUntold();
    const int32_t left = std::max(x, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, INT32_MAX);
    MarkDrawn(left, y, static_cast<int32_t>(std::max<int64_t>(right - left, 0)), height);
    return canvas;
}

uint32_t PixelOf(int32_t colour) { return ColourToPixel(colour, kScreenFormatCode, 32); }

// The pixel at (x, y), already known to be on the canvas.
uint32_t* PixelAt(SDL_Surface* canvas, int32_t x, int32_t y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) +
                                       static_cast<size_t>(y) * canvas->pitch) +
           x;
}

// Paints one pixel (already known to be on the canvas), or inverts it in mode bit 2.
void Plot(SDL_Surface* canvas, int32_t x, int32_t y, uint32_t pixel) {
    uint32_t* p = PixelAt(canvas, x, y);
    *p = (drawing.mode & kDrawInvert) != 0 ? (*p ^ kColourBits) : pixel;
}

// A coordinate clamped to 0..size while still 64 bits wide, so that no far bound wraps.
int32_t Clamp(int64_t value, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, size));
}

// Fills [x0, x1) x [y0, y1), clipped to the canvas.
void FillRect(SDL_Surface* canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) {
    const int32_t left = Clamp(x0, canvas->w);
    const int32_t top = Clamp(y0, canvas->h);
    const int32_t right = Clamp(x1, canvas->w);
    const int32_t bottom = Clamp(y1, canvas->h);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            Plot(canvas, x, y, pixel);
        }
    }
}

// One character cell at (x, y): strokes in the colour, the rest white unless transparent.
void DrawCell(SDL_Surface* canvas, int64_t x, int64_t y, uint8_t character, uint32_t pixel) {
    const uint8_t* rows = GlyphRows(character);
    const bool transparent = (drawing.mode & kDrawTransparentText) != 0;
    for (int32_t r = 0; r < kFontCellHeight; ++r) {
        const int64_t py = y + r;
        if (py < 0 || py >= canvas->h) {
            continue;
        }
        for (int32_t c = 0; c < kFontCellWidth; ++c) {
            const int64_t px = x + c;
            const bool stroke = (rows[r] & (0x80 >> c)) != 0;
            if (px < 0 || px >= canvas->w || (!stroke && transparent)) {
                continue;
            }
            Plot(canvas, static_cast<int32_t>(px), static_cast<int32_t>(py),
                 stroke ? pixel : kWhitePixel);
        }
    }
}

}  // namespace

int32_t MakeColour(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                static_cast<uint32_t>(b) * 65536u);
}

int32_t ScreenTarget() {
    return ScreenActive() && BackBufferUntold() != nullptr && !drawing.open ? kScreenTargetKind : 0;
}

int32_t BeginDrawing(int32_t target) {
    EndDrawing();
    if (target != kScreenTargetKind || !ScreenActive()) {
        return 0;
    }
    drawing.open = true;
    drawing.mode = 0;
    drawing.frontColour = 0;
    return 1;
}

void SetDrawingMode(int32_t mode) {
    if (drawing.open) {
        drawing.mode = mode;
    }
}

int32_t DrawLabel(int32_t x, int32_t y, const char* text, int32_t colour) {
    if (!drawing.open) {
        return 0;
    }
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    SDL_Surface* canvas =
        Canvas(x, y, static_cast<int64_t>(length) * kFontCellWidth, kFontCellHeight);
    if (canvas != nullptr) {
        const uint32_t pixel = PixelOf(colour);
        for (size_t i = 0; i < length; ++i) {
            DrawCell(canvas, x + static_cast<int64_t>(i) * kFontCellWidth, y,
                     static_cast<uint8_t>(text[i]), pixel);
        }
    }
    return static_cast<int32_t>(x + static_cast<int64_t>(length) * kFontCellWidth);
}

void DrawBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    SDL_Surface* canvas = Canvas(x, y, width, height);
    if (canvas == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const uint32_t pixel = PixelOf(colour);
    if (width == 1 && height == 1) {
        // One pixel is set to the colour in every mode, inverting or not.
        if (x >= 0 && x < canvas->w && y >= 0 && y < canvas->h) {
            *PixelAt(canvas, x, y) = pixel;
        }
        return;
    }
    const int64_t right = int64_t{x} + width;
    const int64_t bottom = int64_t{y} + height;
    if ((drawing.mode & kDrawOutline) == 0 || width <= 2 || height <= 2) {
        FillRect(canvas, x, y, right, bottom, pixel);
        return;
    }
    FillRect(canvas, x, y, right, int64_t{y} + 1, pixel);
    FillRect(canvas, x, bottom - 1, right, bottom, pixel);
    FillRect(canvas, x, int64_t{y} + 1, int64_t{x} + 1, bottom - 1, pixel);
    FillRect(canvas, right - 1, int64_t{y} + 1, right, bottom - 1, pixel);
}

void EndDrawing() { drawing = DrawingState{}; }

}  // namespace runtime
