// Rotated sprites: corner arithmetic as the game was tuned to it, and a software
// rasteriser for the two textured triangles of each quad.
#include "runtime/sprites/quads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/screen/backbuffer.h"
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

bool Inside(double e, bool topLeft) { return e > 0 || (e == 0 && topLeft); }

int32_t ClampToInt(double v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

uint32_t Texel(const SDL_Surface* texture, double u, double v) {
    // Clamping first makes truncation the floor (and spares a library call per pixel).
    const int32_t tx = ClampToInt(u * texture->w, 0, texture->w - 1);
    const int32_t ty = ClampToInt(v * texture->h, 0, texture->h - 1);
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texture->pixels) +
                                             static_cast<size_t>(ty) * texture->pitch)[tx];
}

// The columns [first, last] of row centre `py` that can lie inside all three edges (a
// pixel either side of the exact crossings; the caller tests each pixel exactly).
bool RowSpan(const EdgeLine (&edges)[3], double py, int32_t& first, int32_t& last) {
    double lo = first;
    double hi = last;
    for (const EdgeLine& e : edges) {
        const double r = e.b * py + e.c;
        if (e.a == 0) {
            if (!Inside(r, e.topLeft)) {
                return false;
            }
            continue;
        }
        const double cross = -r / e.a - 0.5;  // column whose centre lies on the edge
        if (e.a > 0) {
            lo = std::max(lo, cross);
        } else {
            hi = std::min(hi, cross);
        }
    }
    first = ClampToInt(std::floor(lo) - 1, first, last);
    last = ClampToInt(std::ceil(hi) + 1, first, last);
    return lo <= hi + 2;
}

// Fills the pixels whose centres lie inside the triangle, u and v interpolated affinely.
void DrawTriangle(SDL_Surface* screen, const SDL_Surface* texture, Triangle t) {
    const auto signedArea = [](const Triangle& tr) {
        const EdgeLine e = MakeEdge(tr.v[0], tr.v[1]);
        return e.a * tr.v[2].x + e.b * tr.v[2].y + e.c;
    };
    double area = signedArea(t);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(t.v[1], t.v[2]);
        area = -area;
    }
    const Vertex& a = t.v[0];
    const Vertex& b = t.v[1];
    const Vertex& c = t.v[2];
    // Edge k lies opposite vertex k, so its value is vertex k's barycentric weight.
    const EdgeLine edges[3] = {MakeEdge(b, c), MakeEdge(c, a), MakeEdge(a, b)};
    const double inverse = 1.0 / area;
    const int32_t top = ClampToInt(std::floor(std::min({a.y, b.y, c.y})), 0, screen->h);
    const int32_t bottom = ClampToInt(std::ceil(std::max({a.y, b.y, c.y})), -1, screen->h - 1);
    const int32_t left = ClampToInt(std::floor(std::min({a.x, b.x, c.x})), 0, screen->w);
    const int32_t right = ClampToInt(std::ceil(std::max({a.x, b.x, c.x})), -1, screen->w - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        const double py = y + 0.5;
        int32_t first = left;
        int32_t last = right;
        if (left > right || !RowSpan(edges, py, first, last)) {
            continue;
        }
        double w[3];
        for (int k = 0; k < 3; ++k) {
            w[k] = edges[k].a * (first + 0.5) + edges[k].b * py + edges[k].c;
        }
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) +
                                                    static_cast<size_t>(y) * screen->pitch);
        for (int32_t x = first; x <= last; ++x) {
            if (Inside(w[0], edges[0].topLeft) && Inside(w[1], edges[1].topLeft) &&
                Inside(w[2], edges[2].topLeft)) {
                const double u = (w[0] * a.u + w[1] * b.u + w[2] * c.u) * inverse;
                const double v = (w[0] * a.v + w[1] * b.v + w[2] * c.v) * inverse;
                const uint32_t texel = Texel(texture, u, v);
                if ((texel & kColourBits) != 0) {  // KeyColour is see-through
                    row[x] = texel;
                }
            }
            for (int k = 0; k < 3; ++k) {
                w[k] += edges[k].a;
            }
        }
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
    quads.inScene = ScreenDrawable();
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
    SDL_Surface* screen = BackBuffer();
    if (q == nullptr || !quads.inScene || !ScreenDrawable() || screen == nullptr) {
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
