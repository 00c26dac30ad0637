// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Rotated sprites: corner arithmetic as the game was tuned to it, and a software
// rasteriser for the two textured triangles of each quad.
#include "runtime/sprites/quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// The smallest box of texels holding every texel that is not see-through; empty (x0 > x1)
// when the whole picture is see-through.
struct TexelBox {
    uint32_t x0 = 1, y0 = 1, x1 = 0, y1 = 0;
};

struct Quad {
    SDL_Surface* texture = nullptr;  // a counted reference to the sprite's surface
    TexelBox opaque;                 // of the texture, whose pixels never change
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

// The texels of one quad's surface as the span loop reads them.
struct TextureView {
    const uint8_t* pixels;
    size_t pitch;
    double width, height;
    uint32_t maxX, maxY;
    TexelBox opaque;
};

TextureView ViewOf(const Quad& quad) {
    const SDL_Surface* surface = quad.texture;
    return TextureView{static_cast<const uint8_t*>(surface->pixels),
                       static_cast<size_t>(surface->pitch),
                       static_cast<double>(surface->w),
                       static_cast<double>(surface->h),
                       static_cast<uint32_t>(surface->w - 1),
                       static_cast<uint32_t>(surface->h - 1),
                       quad.opaque};
}

// One texel index from its weight: scaled to the texture's side `size` and truncated.
int32_t TexelOnAxis(double weight, double inverse, double size) {
    return static_cast<int32_t>(weight * inverse * size);
}

// The texel column and row for a pair of weights.
TexelIndex TexelAt(const TextureView& tex, WeightPair weights, double inverse) {
    return TexelIndex{TexelOnAxis(weights.u, inverse, tex.width),
                      TexelOnAxis(weights.v, inverse, tex.height)};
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

// One axis of the texels along a row: the weight of column `first` and its change per column.
// The weights are exact, so the weight of any column found by one multiplication is the one
// the span loop reaches by stepping, and so is its texel index.
struct AxisRun {
    double start, step;
    int32_t first;
    double inverse, size;
    uint32_t max;
};

// The texel index of column `x` on the axis, kept on the texture as the span loop keeps it.
// The weights inside the triangle are not negative, so the index moves one way along a row.
uint32_t IndexAt(const AxisRun& run, int32_t x) {
    const double weight = run.start + static_cast<double>(x - run.first) * run.step;
    return std::min(static_cast<uint32_t>(TexelOnAxis(weight, run.inverse, run.size)), run.max);
}

// About where along the row the scaled weight reaches `index`: only a place to start looking.
double ColumnNear(const AxisRun& run, uint32_t index) {
    return run.first + (index / (run.inverse * run.size) - run.start) / run.step;
}

// The first column of [first, last] where `holds` does (last + 1 if none), for a test that
// fails up to some column and holds from there on; looked for from `guess` outwards.
template <typename Test>
int32_t FirstWhere(const Test& holds, int32_t first, int32_t last, double guess) {
    int32_t x = ClampToInt(guess, first - 1, last) + 1;  // about ceil(guess): columns are >= 0
    while (x > first && holds(x - 1)) {
        --x;
    }
    while (x <= last && !holds(x)) {
        ++x;
    }
    return x;
}

// The texel indices on one axis at the two ends of a row, and the range [lo, hi] wanted.
struct AxisEnds {
    uint32_t atFirst, atLast;
    uint32_t lo, hi;
};

// Whether no column of the row has its index in range: every column's lies between those of
// the two ends.
bool Misses(const AxisEnds& ends) {
    return std::max(ends.atFirst, ends.atLast) < ends.lo ||
           std::min(ends.atFirst, ends.atLast) > ends.hi;
}

// Narrows [first, last] to the columns whose index on the axis lies in range: one run, as the
// index moves one way. An end found outside the range (`ends`, taken on this row before any
// narrowing) walks in from a close guess. False when no column is left.
bool NarrowAxis(const AxisRun& run, const AxisEnds& ends, int32_t& first, int32_t& last) {
    const uint32_t lo = ends.lo;
    const uint32_t hi = ends.hi;
    const auto below = [&run, lo](int32_t x) { return IndexAt(run, x) < lo; };
    const auto above = [&run, hi](int32_t x) { return IndexAt(run, x) > hi; };
    if (ends.atFirst < lo) {
        first = FirstWhere(std::not_fn(below), first, last, ColumnNear(run, lo));
    } else if (ends.atFirst > hi) {
        first = FirstWhere(std::not_fn(above), first, last, ColumnNear(run, hi + 1));
    }
    if (ends.atLast > hi) {
        last = FirstWhere(above, first, last, ColumnNear(run, hi + 1)) - 1;
    } else if (ends.atLast < lo) {
        last = FirstWhere(below, first, last, ColumnNear(run, lo)) - 1;
    }
    return first <= last;
}

// Narrows [first, last] to the columns whose texel lies in the texture's opaque box; the
// others take see-through texels and draw nothing. False when no column is left. Both axes'
// ends are read first, so that a row that misses the box costs only those four reads.
bool NarrowToOpaque(const TextureView& tex, WeightPair start, WeightPair step, double inverse,
                    int32_t& first, int32_t& last) {
    const AxisRun across{start.u, step.u, first, inverse, tex.width, tex.maxX};
    const AxisRun down{start.v, step.v, first, inverse, tex.height, tex.maxY};
    const AxisEnds acrossEnds{IndexAt(across, first), IndexAt(across, last), tex.opaque.x0,
                              tex.opaque.x1};
    const AxisEnds downEnds{IndexAt(down, first), IndexAt(down, last), tex.opaque.y0,
                            tex.opaque.y1};
    if (Misses(acrossEnds) || Misses(downEnds)) {
        return false;
    }
    // The second axis's ends may lie outside the first's narrowed run; its walks look within it.
    return NarrowAxis(across, acrossEnds, first, last) && NarrowAxis(down, downEnds, first, last);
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
    const int32_t rowFirst = first;
    if (!NarrowToOpaque(tex, start, step, s.inverse, first, last)) {
        return;
    }
    start = start + static_cast<double>(first - rowFirst) * step;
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
void DrawTriangle(SDL_Surface* screen, const Quad& quad, const Triangle& t) {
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
    const TextureView tex = ViewOf(quad);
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

// The box of the texels that are not see-through (KeyColour), read once per quad.
TexelBox OpaqueBox(const SDL_Surface* texture) {
    TexelBox box{UINT32_MAX, UINT32_MAX, 0, 0};
    for (int32_t y = 0; y < texture->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(texture->pixels) + static_cast<size_t>(y) * texture->pitch);
        for (int32_t x = 0; x < texture->w; ++x) {
            if ((row[x] & kColourBits) != 0) {
                box = TexelBox{std::min(box.x0, static_cast<uint32_t>(x)),
                               std::min(box.y0, static_cast<uint32_t>(y)),
                               std::max(box.x1, static_cast<uint32_t>(x)),
                               std::max(box.y1, static_cast<uint32_t>(y))};
            }
        }
    }
    return box.x0 <= box.x1 ? box : TexelBox{};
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
    slot.opaque = OpaqueBox(surface);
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
    SDL_Surface* screen = BackBufferUntold();  // each triangle tells its rectangle
    if (q == nullptr || !quads.inScene || !ScreenActive() || screen == nullptr) {
        return;
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Offset(q->corners[i], x, y);
    }
    // The strip top-left, top-right, bottom-left, bottom-right as two triangles.
    DrawTriangle(screen, *q, Triangle{{v[kTopLeft], v[kTopRight], v[kBottomLeft]}});
    DrawTriangle(screen, *q, Triangle{{v[kTopRight], v[kBottomLeft], v[kBottomRight]}});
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
