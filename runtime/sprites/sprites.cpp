// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The sprite table: images decoded from BMP data, clipped blits into the back buffer,
// screen grabs and the pixel-exact contact test on one-bit opacity masks.
#include "runtime/sprites/sprites.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/sprites/bmp_decoder.h"
#include "runtime/sprites/repeat_filter.h"
#include "runtime/sprites/sprite_store.h"
#include "runtime/sprites/sprites_testing.h"

namespace runtime {
namespace {

constexpr int32_t kTableStep = 64;
// Sprite numbers beyond this are refused rather than growing the table without bound.
constexpr int32_t kMaxSpriteNumber = 65535;
constexpr int32_t kModeMemoryBuffer = 2;
constexpr uint32_t kColourBits = 0x00FFFFFFu;
constexpr size_t kBatchTail = 4096;

// A run of non-key pixels in one row, used for keyed blits.
struct Span {
    uint16_t start;
    uint16_t length;
};

struct Sprite {
    SDL_Surface* surface = nullptr;  // XRGB8888, colour key 0; empty slot when null
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    uint16_t mode = 0;
    int32_t maskWords = 0;           // 64-bit words per mask row, one spare at the end
    std::vector<uint64_t> mask;      // bit x of row y set where the pixel is not the key
    std::vector<Span> spans;         // the non-key runs, row after row
    std::vector<uint32_t> rowSpans;  // first span of each row, height + 1 entries
    uint64_t picture = 0;            // a number no other sprite's pixels had
};

// A sprite being made from a BMP image on a thread of its own, for the SpriteFromBitmap of
// the same bytes.
struct Ahead {
    const uint8_t* bytes;
    size_t length;
    std::future<Sprite> made;
};

struct SpriteState {
    std::vector<Sprite> table;
    std::vector<Ahead> ahead;
    // Batches are filtered over their last kBatchTail draws; earlier ones are only looked up.
    RepeatFilter repeats{kBatchTail};
    std::array<bool, kBatchTail> skip{};  // per draw of the batch's tail
    bool dropCovered = true;
    uint64_t pictures = 0;  // the last Sprite::picture given
};

// Never destroyed, so sprites still held at exit stay reachable and valid to the end.
SpriteState& sprites = *new SpriteState();

void FreeSprite(Sprite& sprite) {
    if (sprite.surface != nullptr) {
        SDL_FreeSurface(sprite.surface);
    }
    sprite = Sprite{};
}

// The slot for a sprite being made, grown to number + 64 when needed and emptied.
Sprite* TakeSlot(int32_t number) {
    if (number < 0 || number > kMaxSpriteNumber) {
        return nullptr;
    }
    if (static_cast<size_t>(number) >= sprites.table.size()) {
        sprites.table.resize(static_cast<size_t>(number) + kTableStep);
    }
    Sprite& slot = sprites.table[static_cast<size_t>(number)];
    FreeSprite(slot);
    return &slot;
}

const Sprite* Find(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= sprites.table.size()) {
        return nullptr;
    }
    const Sprite& sprite = sprites.table[static_cast<size_t>(number)];
    return sprite.surface != nullptr ? &sprite : nullptr;
}

uint32_t* SurfaceRow(SDL_Surface* surface, int32_t y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<size_t>(y) * surface->pitch);
}

// Copies one run of opaque pixels; short runs (most of an outlined sprite's) skip the call.
inline void CopyRun(uint32_t* dst, const uint32_t* src, int32_t count) {
    if (count > 16) {
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        dst[i] = src[i];
    }
}

// Sets mask bits [from, to) of a row, a word at a time.
void SetMaskBits(uint64_t* bits, int32_t from, int32_t to) {
    while (from < to) {
        const int32_t shift = from & 63;
        const int32_t count = std::min(64 - shift, to - from);
        const uint64_t ones = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
        bits[from >> 6] |= ones << shift;
        from += count;
    }
}

// Builds the opacity mask and the non-key runs from the pixels.
void IndexPixels(Sprite& sprite) {
    const int32_t w = sprite.width;
    sprite.maskWords = (w + 63) / 64 + 1;
    sprite.mask.assign(static_cast<size_t>(sprite.maskWords) * sprite.height, 0);
    sprite.rowSpans.assign(static_cast<size_t>(sprite.height) + 1, 0);
    for (int32_t y = 0; y < sprite.height; ++y) {
        const uint32_t* row = SurfaceRow(sprite.surface, y);
        uint64_t* bits = sprite.mask.data() + static_cast<size_t>(y) * sprite.maskWords;
        sprite.rowSpans[y] = static_cast<uint32_t>(sprite.spans.size());
        for (int32_t x = 0; x < w;) {
            if ((row[x] & kColourBits) == 0) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < w && (row[x] & kColourBits) != 0) {
                ++x;
            }
            SetMaskBits(bits, start, x);
            sprite.spans.push_back(
                Span{static_cast<uint16_t>(start), static_cast<uint16_t>(x - start)});
        }
    }
    sprite.rowSpans[sprite.height] = static_cast<uint32_t>(sprite.spans.size());
    sprite.spans.shrink_to_fit();  // kept as long as the sprite: no room left from growing
}

// A filled surface, keyed and indexed, as a sprite without a mode. Touches nothing but the
// surface, so it may run on any thread.
Sprite Indexed(SDL_Surface* surface) {
    SDL_SetColorKey(surface, SDL_TRUE, KeyColour);
    Sprite sprite;
    sprite.surface = surface;
    sprite.width = static_cast<int16_t>(surface->w);
    sprite.height = static_cast<int16_t>(surface->h);
    IndexPixels(sprite);
    return sprite;
}

// Installs a made sprite in an emptied slot.
int32_t Place(Sprite& slot, Sprite made, int32_t mode) {
    slot = std::move(made);
    slot.picture = ++sprites.pictures;
    slot.depth = (mode & kModeMemoryBuffer) != 0 ? -2 : 32;
    slot.mode = static_cast<uint16_t>(mode);
    return 1;
}

int32_t PlaceSurface(Sprite& slot, SDL_Surface* surface, int32_t mode) {
    return Place(slot, Indexed(surface), mode);
}

SDL_Surface* NewSurface(int32_t width, int32_t height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
}

// The sprite of a BMP image, decoded straight into its surface's rows; no surface when the
// image is corrupt or memory short. May run on any thread.
Sprite FromBitmap(const uint8_t* bytes, size_t length) {
    SDL_Surface* surface = nullptr;
    const bool decoded = DecodeBmp(bytes, length, [&surface](int32_t width, int32_t height) {
        surface = NewSurface(width, height);  // black, as a run-length image needs
        return surface != nullptr ? PixelTarget{static_cast<uint8_t*>(surface->pixels),
                                                static_cast<size_t>(surface->pitch)}
                                  : PixelTarget{};
    });
    if (!decoded) {
        SDL_FreeSurface(surface);
        return Sprite{};
    }
    return Indexed(surface);
}

std::vector<Ahead>::iterator FindAhead(const uint8_t* bytes, size_t length) {
    return std::find_if(sprites.ahead.begin(), sprites.ahead.end(), [&](const Ahead& ahead) {
        return ahead.bytes == bytes && ahead.length == length;
    });
}

// The sprite made ahead from these very bytes, waited for; nullopt when none was asked for.
std::optional<Sprite> TakeAhead(const uint8_t* bytes, size_t length) {
    const auto found = FindAhead(bytes, length);
    if (found == sprites.ahead.end()) {
        return std::nullopt;
    }
    Sprite made = found->made.get();
    sprites.ahead.erase(found);
    return made;
}

// The part of a sprite placed at (x, y) that falls on the back buffer.
struct Clip {
    int32_t srcX, srcY, dstX, dstY, width, height;
};

bool ClipToScreen(const Sprite& s, const SDL_Surface* screen, int32_t x, int32_t y, Clip& c) {
    if (x >= screen->w || y >= screen->h || x <= -s.width || y <= -s.height) {
        return false;
    }
    c.srcX = x < 0 ? -x : 0;
    c.srcY = y < 0 ? -y : 0;
    c.dstX = std::max(x, 0);
    c.dstY = std::max(y, 0);
    c.width = std::min(x + s.width, screen->w) - c.dstX;
    c.height = std::min(y + s.height, screen->h) - c.dstY;
    return true;
}

// The sprite to draw and its clipped rectangle, or nullptr when nothing is drawn. An
// `opaque` draw replaces every pixel under the sprite.
const Sprite* Drawable(int32_t number, int32_t x, int32_t y, bool opaque, SDL_Surface*& screen,
                       Clip& c) {
    const Sprite* s = Find(number);
    if (s == nullptr || (s->mode & kModeMemoryBuffer) != 0 || !ScreenActive()) {
        return nullptr;
    }
    screen = opaque ? BackBufferToReplace(x, y, s->width, s->height) : BackBufferUntold();
    return screen != nullptr && ClipToScreen(*s, screen, x, y, c) ? s : nullptr;
}

// 64 mask bits of a row starting at bit `offset`; the spare word makes the read safe.
uint64_t MaskBits(const uint64_t* row, int32_t offset) {
    const int32_t word = offset >> 6;
    const int32_t shift = offset & 63;
    const uint64_t low = row[word] >> shift;
    return shift == 0 ? low : low | (row[word + 1] << (64 - shift));
}

// Whether the masks share a set bit over `width` columns of one row each.
bool RowsTouch(const uint64_t* row1, int32_t from1, const uint64_t* row2, int32_t from2,
               int32_t width) {
    for (int32_t k = 0; k < width; k += 64) {
        uint64_t both = MaskBits(row1, from1 + k) & MaskBits(row2, from2 + k);
        if (width - k < 64) {
            both &= (uint64_t{1} << (width - k)) - 1;
        }
        if (both != 0) {
            return true;
        }
    }
    return false;
}

// Start inside each sprite and length of the overlap along one axis.
struct Overlap {
    int32_t from1, from2, length;
};

Overlap AxisOverlap(int32_t p1, int32_t size1, int32_t p2, int32_t size2) {
    if (p1 < p2) {
        const int32_t skip = p2 - p1;
        return Overlap{skip, 0, std::min(size1 - skip, size2)};
    }
    const int32_t skip = p1 - p2;
    return Overlap{0, skip, std::min(size2 - skip, size1)};
}

}  // namespace

int32_t SpriteFromBitmap(int32_t number, const uint8_t* bytes, size_t length, int32_t mode) {
    Sprite* slot = TakeSlot(number);
    if (slot == nullptr) {
        return 0;
    }
    std::optional<Sprite> ahead = TakeAhead(bytes, length);
    Sprite made = ahead.has_value() ? std::move(*ahead) : FromBitmap(bytes, length);
    return made.surface != nullptr ? Place(*slot, std::move(made), mode) : 0;
}

void SpriteFromBitmapAhead(const uint8_t* bytes, size_t length) {
    if (FindAhead(bytes, length) != sprites.ahead.end()) {
        return;
    }
    sprites.ahead.push_back(
        Ahead{bytes, length, std::async(std::launch::async, FromBitmap, bytes, length)});
}

// Copies the tiles that `cover` names of a picture over the whole screen, one run of
// neighbouring tiles at a time.
void CopyCover(const Sprite& s, SDL_Surface* screen, TileRows cover) {
    for (int32_t y = 0; y < s.height; ++y) {
        const uint32_t* src = SurfaceRow(s.surface, y);
        uint32_t* dst = SurfaceRow(screen, y);
        ForEachTileRun(cover.rows[y], [&](int32_t first, int32_t end) {
            const int32_t left = first * cover.tileWidth;
            const int32_t right = std::min<int32_t>(end * cover.tileWidth, s.width);
            std::memcpy(dst + left, src + left, static_cast<size_t>(right - left) * 4);
        });
    }
}

void DrawSprite(int32_t number, int32_t x, int32_t y) {
    SDL_Surface* screen = nullptr;
    Clip c{};
    const Sprite* s = Drawable(number, x, y, true, screen, c);
    if (s == nullptr) {
        return;
    }
    // A picture over the whole buffer (the background of every frame) is copied only on the
    // tiles where something else was drawn since it was last copied.
    if (x == 0 && y == 0 && s->width == screen->w && s->height == screen->h) {
        CopyCover(*s, screen, BackBufferTilesToCover(s->picture));
        return;
    }
    MarkDrawn(c.dstX, c.dstY, c.width, c.height);
    const size_t bytes = static_cast<size_t>(c.width) * 4;
    for (int32_t r = 0; r < c.height; ++r) {
        std::memcpy(SurfaceRow(screen, c.dstY + r) + c.dstX,
                    SurfaceRow(s->surface, c.srcY + r) + c.srcX, bytes);
    }
}

// The opaque runs of rows [first, first + rows) of a sprite, from column `left` to `right`,
// to the screen at dst (the screen position of the sprite's column 0 on its first row).
void CopyRuns(const Sprite& s, int32_t first, int32_t rows, int32_t left, int32_t right,
              SDL_Surface* screen, int32_t dstX, int32_t dstY) {
    const bool whole = left == 0 && right == s.width;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t row = first + r;
        const uint32_t* src = SurfaceRow(s.surface, row);
        uint32_t* dst = SurfaceRow(screen, dstY + r) + dstX;
        const Span* span = s.spans.data() + s.rowSpans[row];
        const Span* end = s.spans.data() + s.rowSpans[row + 1];
        if (whole) {
            for (; span != end; ++span) {
                CopyRun(dst + span->start, src + span->start, span->length);
            }
            continue;
        }
        for (; span != end; ++span) {
            const int32_t from = std::max<int32_t>(span->start, left);
            const int32_t to = std::min<int32_t>(span->start + span->length, right);
            CopyRun(dst + from, src + from, to - from);
        }
    }
}

void DrawSpriteKeyed(int32_t number, int32_t x, int32_t y) {
    SDL_Surface* screen = nullptr;
    Clip c{};
    const Sprite* s = Drawable(number, x, y, false, screen, c);
    if (s == nullptr) {
        return;
    }
    MarkDrawn(c.dstX, c.dstY, c.width, c.height);
    CopyRuns(*s, c.srcY, c.height, c.srcX, c.srcX + c.width, screen, c.dstX - c.srcX, c.dstY);
}

void DrawSpritesKeyed(const KeyedDraw* draws, size_t count) {
    SDL_Surface* screen = BackBufferUntold();  // each draw tells its rectangle
    if (draws == nullptr || count == 0 || screen == nullptr || !ScreenActive()) {
        return;
    }
    // A keyed copy reads nothing of the screen, so an earlier copy of the same sprite to the
    // same place leaves no trace once the later one has painted its pixels again.
    const size_t head = count > kBatchTail ? count - kBatchTail : 0;
    sprites.repeats.Start();
    Clip clip{};
    for (size_t i = count; i-- > head;) {
        const Sprite* s = Find(draws[i].sprite);
        const bool visible = s != nullptr && ClipToScreen(*s, screen, draws[i].x, draws[i].y, clip);
        sprites.skip[i - head] =
            !visible || (sprites.dropCovered && !sprites.repeats.FirstFromTheEnd(draws[i]));
    }
    for (size_t i = 0; i < count; ++i) {
        const bool skip = i < head ? sprites.dropCovered && sprites.repeats.Seen(draws[i])
                                   : sprites.skip[i - head];
        if (!skip) {
            DrawSpriteKeyed(draws[i].sprite, draws[i].x, draws[i].y);
        }
    }
}

void SetCoveredDrawsDropped(bool on) { sprites.dropCovered = on; }

int32_t GrabScreenSprite(int32_t number, int32_t x, int32_t y, int32_t width, int32_t height) {
    Sprite* slot = TakeSlot(number);
    SDL_Surface* screen = BackBufferUntold();  // only read
    if (slot == nullptr || !ScreenActive() || screen == nullptr || x < 0 || y < 0 || width <= 0 ||
        height <= 0 || width > screen->w - x || height > screen->h - y) {
        return 0;
    }
    SDL_Surface* surface = NewSurface(width, height);
    if (surface == nullptr) {
        return 0;
    }
    for (int32_t r = 0; r < height; ++r) {
        std::memcpy(SurfaceRow(surface, r), SurfaceRow(screen, y + r) + x,
                    static_cast<size_t>(width) * 4);
    }
    return PlaceSurface(*slot, surface, 0);
}

int32_t SpritesTouch(int32_t s1, int32_t x1, int32_t y1, int32_t s2, int32_t x2, int32_t y2) {
    const Sprite* a = Find(s1);
    const Sprite* b = Find(s2);
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    // Half-open boxes, in 64 bits so that far-off positions cannot overflow.
    if (!(int64_t{x2} < int64_t{x1} + a->width && int64_t{x1} < int64_t{x2} + b->width &&
          int64_t{y1} < int64_t{y2} + b->height && int64_t{y2} < int64_t{y1} + a->height)) {
        return 0;
    }
    const Overlap cols = AxisOverlap(x1, a->width, x2, b->width);
    const Overlap rows = AxisOverlap(y1, a->height, y2, b->height);
    for (int32_t r = 0; r < rows.length; ++r) {
        const uint64_t* row1 = a->mask.data() + static_cast<size_t>(rows.from1 + r) * a->maskWords;
        const uint64_t* row2 = b->mask.data() + static_cast<size_t>(rows.from2 + r) * b->maskWords;
        if (RowsTouch(row1, cols.from1, row2, cols.from2, cols.length)) {
            return 1;
        }
    }
    return 0;
}

int32_t SpriteWidth(int32_t number) {
    const Sprite* s = Find(number);
    return s != nullptr ? s->width : 0;
}

int32_t SpriteHeight(int32_t number) {
    const Sprite* s = Find(number);
    return s != nullptr ? s->height : 0;
}

int32_t SpriteTableSize() { return static_cast<int32_t>(sprites.table.size()); }

void PrepareSpriteTable() {
    FreeAllSprites();
    sprites.table.clear();
    sprites.table.resize(kTableStep);
}

void FreeAllSprites() {
    for (Sprite& sprite : sprites.table) {
        FreeSprite(sprite);
    }
}

SDL_Surface* SpriteSurface(int32_t number) {
    const Sprite* s = Find(number);
    return s != nullptr ? s->surface : nullptr;
}

int32_t SpriteMode(int32_t number) {
    const Sprite* s = Find(number);
    return s != nullptr ? s->mode : 0;
}

}  // namespace runtime
