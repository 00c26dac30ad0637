// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Rotated sprites: corner arithmetic as the game was tuned to it, and a software
// rasteriser for the two textured triangles of each quad.
#include "runtime/sprites/quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/sprites/sprite_store.h"
#include "runtime/sprites/sprites.h"

namespace runtime {
namespace {

constexpr int32_t kTableStep = 64;
constexpr int32_t kMaxQuadNumber = 65535;
constexpr int32_t kModeTexture = 4;
// The turn constants as the game stores them (not the exact pi/180 and pi/2).
constexpr double kRadiansPerDegree = 0.017452;
constexpr double kQuarterTurn = 1.57068;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

struct Vertex {
    float x, y;  // screen position relative to the drawing position
    float u, v;  // texture coordinates, 0..1
};

// Corners in strip order: top-left, top-right, bottom-left, bottom-right.
enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

struct Quad {
    SDL_Surface* texture = nullptr;  // a counted reference to the sprite's surface
    Vertex corners[4] = {};
    int16_t width = 0;
    int16_t height = 0;
    int16_t angle = 0;
    uint16_t mode = 0;
};

struct QuadState {
    std::vector<Quad> table;
    bool inScene = false;  // between BeginQuads and EndQuads
};

// Never destroyed, like the sprite table whose pixels the quads share.
QuadState& quads = *new QuadState();

void ClearQuad(Quad& quad) {
    if (quad.texture != nullptr) {
        SDL_FreeSurface(quad.texture);
    }
    quad = Quad{};
}

Quad* FindQuad(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= quads.table.size()) {
        return nullptr;
    }
    Quad& quad = quads.table[static_cast<size_t>(number)];
    return quad.texture != nullptr ? &quad : nullptr;
}

// One turned corner: the vector (cx, -cy) turned by t about the centre (cx, cy).
void TurnCorner(Vertex& corner, float t, int32_t cx, int32_t cy) {
    const float c = static_cast<float>(std::cos(static_cast<double>(t)));
    const float s = static_cast<float>(std::sin(static_cast<double>(t)));
    const double px = (cx * static_cast<double>(c) + cy * static_cast<double>(s)) + cx;
    const double py = (cx * static_cast<double>(s) - cy * static_cast<double>(c)) + cy;
    corner.x = static_cast<float>(static_cast<int32_t>(px));
    corner.y = static_cast<float>(static_cast<int32_t>(py));
}

// A textured triangle in screen pixels.
struct Triangle {
    Vertex v[3];
};

// One triangle edge as the line a*px + b*py + c: positive on the inner side once the
// triangle is wound consistently. Corner positions are whole numbers and pixel centres
// halves, so every value here is exact in double precision.
struct EdgeLine {
    double a, b, c;
    bool topLeft;  // pixels exactly on a top or left edge belong to the triangle
};

EdgeLine MakeEdge(const Vertex& p, const Vertex& q) {
    const double dx = double{q.x} - p.x;
    const double dy = double{q.y} - p.y;
    // Top or left edges own their boundary pixels, so triangles sharing an edge neither
    // overlap nor leave a gap.
    return EdgeLine{-dy, dx, dy * p.x - dx * p.y, dy < 0 || (dy == 0 && dx > 0)};
}

int32_t ClampToInt(double v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

// A triangle ready for drawing: its edges wound inward and the sums that give each pixel
// its texture weights. The corners' texture coordinates are all 0 or 1, so a weight is a
// plain sum of edge values: exact, like the edge values, however it is stepped.
struct TriangleSetup {
    EdgeLine edges[3];    // edge k lies opposite vertex k: its value is vertex k's weight
    double u[3], v[3];    // the vertices' texture coordinates
    double stepU, stepV;  // change of the u and v weights from one column to the next
    double inverse;       // one over the doubled area
};

bool Setup(Triangle t, TriangleSetup& s) {
    const EdgeLine first = MakeEdge(t.v[0], t.v[1]);
    double area = first.a * t.v[2].x + first.b * t.v[2].y + first.c;
    if (area == 0) {
        return false;
    }
    if (area < 0) {
        std::swap(t.v[1], t.v[2]);
        area = -area;
    }
    s.edges[0] = MakeEdge(t.v[1], t.v[2]);
    s.edges[1] = MakeEdge(t.v[2], t.v[0]);
    s.edges[2] = MakeEdge(t.v[0], t.v[1]);
    s.stepU = 0;
    s.stepV = 0;
    for (int k = 0; k < 3; ++k) {
        s.u[k] = t.v[k].u;
        s.v[k] = t.v[k].v;
        s.stepU += s.edges[k].a * s.u[k];
        s.stepV += s.edges[k].a * s.v[k];
    }
    s.inverse = 1.0 / area;
    return true;
}

int32_t FloorToInt(double v) {
    const int32_t t = static_cast<int32_t>(v);
    return t > v ? t - 1 : t;
}

int32_t CeilToInt(double v) {
    const int32_t t = static_cast<int32_t>(v);
    return t < v ? t + 1 : t;
}

// Narrows [first, last] (the triangle's columns on screen) to those of row centre `py`
// inside all three edges; the inside of a row is one run, so each edge moves one end.
// Twice an edge value is a whole number n, inside when n >= 1 (n >= 0 on a top or left
// edge), so the bound is a whole-number quotient: correctly rounded division keeps its
// floor and ceiling exact. Quotients far off screen are held a few columns beyond it.
bool RowSpan(const TriangleSetup& s, double py, int32_t& first, int32_t& last) {
    const double lo = 2.0 * first - 4;
    const double hi = 2.0 * last + 4;
    for (const EdgeLine& e : s.edges) {
        const double least = e.topLeft ? 0 : 1;  // smallest twice-value inside
        const double twiceRow = 2 * (e.b * py + e.c);
        if (e.a == 0) {
            if (twiceRow < least) {
                return false;
            }
            continue;
        }
        // Inside where a * (2x + 1) >= least - twiceRow.
        const double q = std::clamp((least - twiceRow) / e.a, lo, hi);
        if (e.a > 0) {
            first = std::max(first, CeilToInt(q) >> 1);  // 2x + 1 >= ceil(q)
        } else {
            last = std::min(last, (FloorToInt(q) - 1) >> 1);  // 2x + 1 <= floor(q)
        }
    }
    return first <= last;
}

// A pair of texture weights (u, v), stepped along a row together.
struct WeightPair {
    double u, v;
};

WeightPair operator+(WeightPair a, WeightPair b) { return WeightPair{a.u + b.u, a.v + b.v}; }

WeightPair operator*(double k, WeightPair a) { return WeightPair{k * a.u, k * a.v}; }

// A texel's column and row, as truncated from its weights: off the texture where a weight
// lies outside the triangle's area.
struct TexelIndex {
    int32_t x, y;
};

// The texels of one sprite surface as the span loop reads them.
struct TextureView {
    const uint8_t* pixels;
    size_t pitch;
    double width, height;
    uint32_t maxX, maxY;
};

TextureView ViewOf(const SDL_Surface* texture) {
    return TextureView{static_cast<const uint8_t*>(texture->pixels),
                       static_cast<size_t>(texture->pitch),
                       static_cast<double>(texture->w),
                       static_cast<double>(texture->h),
                       static_cast<uint32_t>(texture->w - 1),
                       static_cast<uint32_t>(texture->h - 1)};
}

// The texel column and row for a pair of weights: scaled to the texture and truncated.
TexelIndex TexelAt(const TextureView& tex, WeightPair weights, double inverse) {
    return TexelIndex{static_cast<int32_t>(weights.u * inverse * tex.width),
                      static_cast<int32_t>(weights.v * inverse * tex.height)};
}

bool OnTexture(const TextureView& tex, TexelIndex index) {
    return static_cast<uint32_t>(index.x) <= tex.maxX && static_cast<uint32_t>(index.y) <= tex.maxY;
}

// Draws the texel at `index` unless it is see-through. A weight of the whole area lands
// just past the last texel, so such spans keep the index on the texture (kClamp).
template <bool kClamp>
void DrawTexel(uint32_t& pixel, const TextureView& tex, TexelIndex index) {
    uint32_t tx = static_cast<uint32_t>(index.x);
    uint32_t ty = static_cast<uint32_t>(index.y);
    if constexpr (kClamp) {
        tx = std::min(tx, tex.maxX);
        ty = std::min(ty, tex.maxY);
    }
    const uint32_t texel = reinterpret_cast<const uint32_t*>(tex.pixels + ty * tex.pitch)[tx];
    // KeyColour is see-through. Written as a select, not a branch: along a row the edges of
    // the picture make a branch guess wrong, and a select costs the same either way.
    pixel = (texel & kColourBits) != 0 ? texel : pixel;
}

// Draws columns [first, last] from the weights of the first. Pairs of columns step their
// weights apart so the additions do not wait on each other.
template <bool kClamp>
void DrawRun(uint32_t* row, const TextureView& tex, WeightPair even, WeightPair step,
             double inverse, int32_t first, int32_t last) {
    const WeightPair twoSteps = 2 * step;
    WeightPair odd = even + step;
    int32_t x = first;
    for (; x < last; x += 2) {
        DrawTexel<kClamp>(row[x], tex, TexelAt(tex, even, inverse));
        DrawTexel<kClamp>(row[x + 1], tex, TexelAt(tex, odd, inverse));
        even = even + twoSteps;
        odd = odd + twoSteps;
    }
    if (x == last) {
        DrawTexel<kClamp>(row[x], tex, TexelAt(tex, even, inverse));
    }
}

// Draws columns [first, last] of row centre `py`; every one lies inside the triangle.
void DrawSpan(uint32_t* row, const TextureView& tex, const TriangleSetup& s, double py,
              int32_t first, int32_t last) {
    WeightPair start = {0, 0};
    for (int k = 0; k < 3; ++k) {
        const EdgeLine& e = s.edges[k];
        const double w = e.a * (first + 0.5) + e.b * py + e.c;
        start = start + w * WeightPair{s.u[k], s.v[k]};
    }
    const WeightPair step = {s.stepU, s.stepV};
    const WeightPair end = start + static_cast<double>(last - first) * step;
    // The texel index moves one way along a row, so when both ends are on the texture
    // every column between is too.
    if (OnTexture(tex, TexelAt(tex, start, s.inverse)) &&
        OnTexture(tex, TexelAt(tex, end, s.inverse))) {
        DrawRun<false>(row, tex, start, step, s.inverse, first, last);
    } else {
        DrawRun<true>(row, tex, start, step, s.inverse, first, last);
    }
}

// Fills the pixels whose centres lie inside the triangle, u and v interpolated affinely.
void DrawTriangle(SDL_Surface* screen, const SDL_Surface* texture, const Triangle& t) {
    TriangleSetup s;
    if (!Setup(t, s)) {
        return;
    }
    const Vertex& a = t.v[0];
    const Vertex& b = t.v[1];
    const Vertex& c = t.v[2];
    const int32_t top = ClampToInt(std::floor(std::min({a.y, b.y, c.y})), 0, screen->h);
    const int32_t bottom = ClampToInt(std::ceil(std::max({a.y, b.y, c.y})), -1, screen->h - 1);
    const int32_t left = ClampToInt(std::floor(std::min({a.x, b.x, c.x})), 0, screen->w);
    const int32_t right = ClampToInt(std::ceil(std::max({a.x, b.x, c.x})), -1, screen->w - 1);
    if (left > right) {
        return;
    }
    MarkDrawn(left, top, right + 1 - left, bottom + 1 - top);
    const TextureView tex = ViewOf(texture);
    for (int32_t y = top; y <= bottom; ++y) {
        const double py = y + 0.5;
        int32_t first = left;
        int32_t last = right;
        if (!RowSpan(s, py, first, last)) {
            continue;
        }
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) +
                                                    static_cast<size_t>(y) * screen->pitch);
        DrawSpan(row, tex, s, py, first, last);
    }
}

Vertex Offset(const Vertex& corner, int32_t x, int32_t y) {
    return Vertex{corner.x + static_cast<float>(x), corner.y + static_cast<float>(y), corner.u,
                  corner.v};
}

}  // namespace

int32_t PrepareQuads() {
    FreeAllQuads();
    quads.table.resize(kTableStep);
    return 1;
}

int32_t MakeQuad(int32_t quad, int32_t sprite) {
    if (quad < 0 || quad > kMaxQuadNumber) {
        return 0;
    }
    if (static_cast<size_t>(quad) >= quads.table.size()) {
        quads.table.resize(static_cast<size_t>(quad) + kTableStep);
    }
    Quad& slot = quads.table[static_cast<size_t>(quad)];
    ClearQuad(slot);
    SDL_Surface* surface = SpriteSurface(sprite);
    if (surface == nullptr || (SpriteMode(sprite) & kModeTexture) == 0) {
        return 0;
    }
    // The quad shares the sprite's pixels; its own reference keeps them valid even when
    // the sprite is freed first.
    ++surface->refcount;
    const float w = static_cast<float>(surface->w);
    const float h = static_cast<float>(surface->h);
    slot.texture = surface;
    slot.corners[kTopLeft] = Vertex{0, 0, 0, 0};
    slot.corners[kTopRight] = Vertex{w, 0, 1, 0};
    slot.corners[kBottomLeft] = Vertex{0, h, 0, 1};
    slot.corners[kBottomRight] = Vertex{w, h, 1, 1};
    slot.width = static_cast<int16_t>(surface->w);
    slot.height = static_cast<int16_t>(surface->h);
    slot.mode = static_cast<uint16_t>(SpriteMode(sprite));
    return 1;
}

int32_t BeginQuads() {
    quads.inScene = ScreenActive();
    return quads.inScene ? 1 : 0;
}

void RotateQuad(int32_t quad, int32_t angle, int32_t mode) {
    Quad* q = FindQuad(quad);
    if (q == nullptr) {
        return;
    }
    const int32_t cx = q->width / 2;
    const int32_t cy = q->height / 2;
    if (mode != 0) {
        angle =
            static_cast<int32_t>(static_cast<uint32_t>(angle) + static_cast<uint32_t>(q->angle));
        q->angle = static_cast<int16_t>(angle);
    } else {
        q->angle = 0;
    }
    const int32_t a = angle % 360 - 90;
    const float t0 = static_cast<float>(a * kRadiansPerDegree);
    const float t1 = static_cast<float>(t0 + kQuarterTurn);
    const float t2 = static_cast<float>(t1 + kQuarterTurn);
    const float t3 = static_cast<float>(t2 + kQuarterTurn);
    TurnCorner(q->corners[kTopLeft], t0, cx, cy);
    TurnCorner(q->corners[kTopRight], t1, cx, cy);
    TurnCorner(q->corners[kBottomRight], t2, cx, cy);
    TurnCorner(q->corners[kBottomLeft], t3, cx, cy);
}

void DrawQuad(int32_t quad, int32_t x, int32_t y) {
    const Quad* q = FindQuad(quad);
    SDL_Surface* screen = BackBufferUntold();  // each triangle tells its rows
    if (q == nullptr || !quads.inScene || !ScreenActive() || screen == nullptr) {
        return;
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Offset(q->corners[i], x, y);
    }
    // The strip top-left, top-right, bottom-left, bottom-right as two triangles.
    DrawTriangle(screen, q->texture, Triangle{{v[kTopLeft], v[kTopRight], v[kBottomLeft]}});
    DrawTriangle(screen, q->texture, Triangle{{v[kTopRight], v[kBottomLeft], v[kBottomRight]}});
}

void EndQuads() { quads.inScene = false; }

bool QuadCorners(int32_t quad, QuadCorner corners[4]) {
    const Quad* q = FindQuad(quad);
    if (q == nullptr) {
        return false;
    }
    const Corner order[4] = {kTopLeft, kTopRight, kBottomRight, kBottomLeft};
    for (int i = 0; i < 4; ++i) {
        corners[i] = QuadCorner{static_cast<int32_t>(q->corners[order[i]].x),
                                static_cast<int32_t>(q->corners[order[i]].y)};
    }
    return true;
}

void ReleaseQuadDevice() { quads.inScene = false; }

void FreeAllQuads() {
    for (Quad& quad : quads.table) {
        ClearQuad(quad);
    }
}

}  // namespace runtime
