// The back buffer as the screen publishes it, and its pixel values.
#include "runtime/backbuffer/backbuffer.h"

namespace runtime {
namespace {

struct Published {
    SDL_Window* window = nullptr;
    SDL_Surface* backBuffer = nullptr;
    bool active = false;
};

Published published;

}  // namespace

SDL_Surface* BackBuffer() { return published.backBuffer; }

bool ScreenActive() { return published.active; }

SDL_Window* GameWindow() { return published.window; }

void PublishScreen(SDL_Window* window, SDL_Surface* backBuffer, bool active) {
    published = Published{window, backBuffer, active};
}

uint32_t ColourToPixel(int32_t colour, int32_t formatCode, int32_t depth) {
    const uint32_t value = static_cast<uint32_t>(colour);
    const uint32_t r = value & 0xFF;
    const uint32_t g = (value >> 8) & 0xFF;
    const uint32_t b = (value >> 16) & 0xFF;
    if (depth == 32 || depth == 24) {
        if (formatCode == 6 || formatCode == 4) {
            return r + g * 256 + b * 65536;
        }
        return b + g * 256 + r * 65536;
    }
    if (depth == 16 && formatCode == 3) {
        return ((r / 8) << 11) + ((g / 4) << 5) + (b / 8);
    }
    if (depth == 16 || depth == 15) {
        return ((r / 8) << 10) + ((g / 8) << 5) + (b / 8);
    }
    return value;  // 8 bits: the colour value is the palette index
}

}  // namespace runtime
