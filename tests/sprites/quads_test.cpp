// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Rotated sprites: the corner arithmetic for the known angles and sizes, and the
// rasterised quad against the keyed blit of the same sprite.
#include "runtime/sprites/quads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"
#include "tests/sprites/pixels.h"
#include "tests/support/bmp_builder.h"

// Corner comparison and printing for the expectations, found by argument lookup.
namespace runtime {
bool operator==(const QuadCorner& a, const QuadCorner& b) { return a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& os, const QuadCorner& c) {
    return os << "(" << c.x << "," << c.y << ")";
}
}  // namespace runtime

namespace {

using namespace runtime;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kTexture = 4;

int32_t Make(int32_t number, const Bytes& file, int32_t mode) {
    return SpriteFromBitmap(number, file.data(), file.size(), mode);
}

// A picture whose top-left 10 x 10 block is red, with a black (see-through) hole at
// 40..49 x 40..49 and everything else a shade of green.
Bytes MarkedBmp(int32_t width, int32_t height) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool hole = x >= 40 && x < 50 && y >= 40 && y < 50;
            const bool mark = x < 10 && y < 10;
            pixels.push_back(hole ? 0 : mark ? 0xFF0000 : 0x00F000 + x);
        }
    }
    return testbmp::Build24(width, height, pixels);
}

std::vector<QuadCorner> Corners(int32_t quad) {
    QuadCorner c[4] = {};
    EXPECT_TRUE(QuadCorners(quad, c));
    return {c[0], c[1], c[2], c[3]};
}

class QuadTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(PrepareSprites(), 0);
        ASSERT_EQ(PrepareQuads(), 1);
        ASSERT_EQ(OpenGameScreen(800, 600, 32, "t"), 1);
        ASSERT_NE(Make(1, MarkedBmp(90, 90), kTexture), 0);
        ASSERT_NE(Make(2, MarkedBmp(145, 93), kTexture), 0);
        ASSERT_NE(MakeQuad(0, 1), 0);
        ASSERT_NE(MakeQuad(1, 2), 0);
    }
    void TearDown() override {
        EndQuads();
        CloseGameScreen();
        FreeAllQuads();
    }
};

struct CornerCase {
    std::string name;
    int32_t quad, angle, mode;
    std::vector<QuadCorner> corners;  // top-left, top-right, bottom-right, bottom-left
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class CornerTest : public QuadTest, public testing::WithParamInterface<CornerCase> {};

TEST_P(CornerTest, TurnsAsTheGameExpects) {
    const CornerCase& c = GetParam();
    RotateQuad(c.quad, c.angle, c.mode);
    EXPECT_EQ(Corners(c.quad), c.corners);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, CornerTest,
    testing::Values(CornerCase{"SquareAt0", 0, 0, 0, {{0, 0}, {89, 0}, {90, 89}, {0, 90}}},
                    CornerCase{"SquareAt90", 0, 90, 0, {{90, 0}, {90, 89}, {0, 90}, {0, 0}}},
                    CornerCase{"SquareAt450", 0, 450, 0, {{90, 0}, {90, 89}, {0, 90}, {0, 0}}},
                    CornerCase{"SquareAtMinus90", 0, -90, 0, {{0, 89}, {0, 0}, {89, 0}, {90, 89}}},
                    CornerCase{"GunAt0", 1, 0, 0, {{26, -26}, {143, 0}, {118, 117}, {0, 92}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(QuadTest, MinusNinetyIsWithinAPixelOf270) {
    RotateQuad(0, -90, 0);
    const auto minus = Corners(0);
    RotateQuad(0, 270, 0);
    const auto plus = Corners(0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(minus[i].x - plus[i].x), 1);
        EXPECT_LE(std::abs(minus[i].y - plus[i].y), 1);
    }
}

TEST_F(QuadTest, ModeOneAddsToTheStoredSixteenBitAngle) {
    RotateQuad(0, 45, 1);
    RotateQuad(0, 45, 1);
    const auto summed = Corners(0);
    RotateQuad(0, 90, 0);
    EXPECT_EQ(summed, Corners(0));
    // The stored angle wraps at 16 bits: 32767 + 1 is kept as -32768.
    RotateQuad(0, 32767, 0);  // mode 0 stores 0
    RotateQuad(0, 32767, 1);
    RotateQuad(0, 1, 1);
    RotateQuad(0, 0, 1);
    const auto wrapped = Corners(0);
    RotateQuad(0, -32768, 0);
    EXPECT_EQ(wrapped, Corners(0));
}

TEST_F(QuadTest, OnlyTextureSpritesMakeQuads) {
    ASSERT_NE(Make(3, MarkedBmp(8, 8), 0), 0);
    EXPECT_EQ(MakeQuad(2, 3), 0);
    QuadCorner c[4];
    EXPECT_FALSE(QuadCorners(2, c));
    EXPECT_EQ(MakeQuad(3, 40), 0);  // no sprite
    EXPECT_EQ(MakeQuad(-1, 1), 0);
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    RotateQuad(2, 0, 0);
    DrawQuad(2, 0, 0);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);
}

TEST_F(QuadTest, UnturnedQuadDrawsTheUprightImageExactly) {
    ClearFrame(0);
    DrawSpriteKeyed(1, 100, 100);
    std::vector<uint32_t> keyed;
    for (int32_t y = 90; y < 200; ++y) {
        for (int32_t x = 90; x < 200; ++x) {
            keyed.push_back(testpix::Screen(x, y));
        }
    }
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    DrawQuad(0, 100, 100);
    EndQuads();
    size_t i = 0;
    for (int32_t y = 90; y < 200; ++y) {
        for (int32_t x = 90; x < 200; ++x) {
            ASSERT_EQ(testpix::Screen(x, y), keyed[i++]) << x << "," << y;
        }
    }
}

TEST_F(QuadTest, AtAngleZeroCoversTheKeyedBlitToWithinAPixel) {
    ClearFrame(0);
    DrawSpriteKeyed(1, 100, 100);
    std::vector<bool> keyed(800 * 600);
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            keyed[y * 800 + x] = testpix::Screen(x, y) != 0;
        }
    }
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    RotateQuad(0, 0, 0);
    DrawQuad(0, 100, 100);
    EndQuads();
    int32_t differing = 0;
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            if ((testpix::Screen(x, y) != 0) == keyed[y * 800 + x]) {
                continue;
            }
            ++differing;
            // Only at the edges of the 90 x 90 square (or of the see-through hole).
            const bool outerEdge = x == 100 || x == 189 || y == 100 || y == 189;
            const bool holeEdge = x == 139 || x == 140 || x == 149 || x == 150 || y == 139 ||
                                  y == 140 || y == 149 || y == 150;
            EXPECT_TRUE(outerEdge || holeEdge) << x << "," << y;
        }
    }
    EXPECT_LT(differing, 4 * 90);
    EXPECT_EQ(testpix::Screen(145, 145), 0u);  // the hole stays see-through
}

TEST_F(QuadTest, QuarterTurnMovesTheTopLeftMarkToTheTopRight) {
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    RotateQuad(0, 90, 0);
    DrawQuad(0, 100, 100);
    EXPECT_EQ(testpix::Screen(100 + 85, 100 + 4), 0xFF0000u);
    EXPECT_NE(testpix::Screen(100 + 4, 100 + 4), 0xFF0000u);
    EXPECT_NE(testpix::Screen(100 + 4, 100 + 4), 0u);
}

// Signed distance-like test of a pixel centre against the corner p -> q (clockwise on
// screen): positive inside.
double Side(const QuadCorner& p, const QuadCorner& q, double x, double y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
}

TEST_F(QuadTest, TurnedQuadFillsItsCornersWithoutGapsOrSpill) {
    ASSERT_NE(Make(3, testbmp::Solid24(90, 90, 0x00FF00), kTexture), 0);
    ASSERT_NE(MakeQuad(2, 3), 0);
    for (const int32_t angle : {37, 123, 200, 301}) {
        ClearFrame(0);
        ASSERT_EQ(BeginQuads(), 1);
        RotateQuad(2, angle, 0);
        DrawQuad(2, 300, 200);
        EndQuads();
        auto c = Corners(2);
        for (auto& corner : c) {
            corner.x += 300;
            corner.y += 200;
        }
        for (int32_t y = 150; y < 350; ++y) {
            for (int32_t x = 250; x < 450; ++x) {
                double least = 1e9;
                for (int i = 0; i < 4; ++i) {
                    const double side = Side(c[i], c[(i + 1) % 4], x + 0.5, y + 0.5);
                    least = std::min(least, side);
                }
                const bool drawn = testpix::Screen(x, y) != 0;
                if (least > 0) {
                    ASSERT_TRUE(drawn) << "gap at " << x << "," << y << " angle " << angle;
                } else if (least < 0) {
                    ASSERT_FALSE(drawn) << "spill at " << x << "," << y << " angle " << angle;
                }
            }
        }
    }
}

// The quad drawn by the plain per-pixel rule: a pixel whose centre lies inside a triangle
// (top and left edges included) takes the texel at its affine texture position, scaled
// to the picture, truncated and kept on it; black texels are see-through.
struct RefCorner {
    double x, y, u, v;
};

double EdgeValue(const RefCorner& p, const RefCorner& q, double x, double y) {
    return -(q.y - p.y) * x + (q.x - p.x) * y + ((q.y - p.y) * p.x - (q.x - p.x) * p.y);
}

bool OwnsBoundary(const RefCorner& p, const RefCorner& q) {
    return q.y < p.y || (q.y == p.y && q.x > p.x);
}

void ReferenceTriangle(std::vector<uint32_t>& frame, int32_t sprite, RefCorner a, RefCorner b,
                       RefCorner c) {
    double area = EdgeValue(a, b, c.x, c.y);
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const RefCorner* v[3] = {&a, &b, &c};
    const SDL_Surface* s = SpriteSurface(sprite);
    const int32_t top = std::max(0, static_cast<int32_t>(std::min({a.y, b.y, c.y})) - 1);
    const int32_t bottom = std::min(599, static_cast<int32_t>(std::max({a.y, b.y, c.y})) + 1);
    const int32_t left = std::max(0, static_cast<int32_t>(std::min({a.x, b.x, c.x})) - 1);
    const int32_t right = std::min(799, static_cast<int32_t>(std::max({a.x, b.x, c.x})) + 1);
    for (int32_t y = top; y <= bottom && area != 0; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            double w[3];
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const RefCorner& p = *v[(k + 1) % 3];
                const RefCorner& q = *v[(k + 2) % 3];
                w[k] = EdgeValue(p, q, x + 0.5, y + 0.5);
                inside = inside && (w[k] > 0 || (w[k] == 0 && OwnsBoundary(p, q)));
            }
            if (!inside) {
                continue;
            }
            const double u = (w[0] * a.u + w[1] * b.u + w[2] * c.u) * (1.0 / area);
            const double t = (w[0] * a.v + w[1] * b.v + w[2] * c.v) * (1.0 / area);
            const int32_t tx = static_cast<int32_t>(std::clamp(u * s->w, 0.0, s->w - 1.0));
            const int32_t ty = static_cast<int32_t>(std::clamp(t * s->h, 0.0, s->h - 1.0));
            const uint32_t texel = testpix::At(s, tx, ty);
            if ((texel & 0xFFFFFF) != 0) {
                frame[static_cast<size_t>(y) * 800 + x] = texel;
            }
        }
    }
}

TEST_F(QuadTest, MatchesThePerPixelRuleAtEveryAngle) {
    // Every texel its own colour (some see-through) so a texel off by one shows.
    const auto unique = [](int32_t w, int32_t h) {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                pixels.push_back((x * 3 + y * 5) % 11 == 0 ? 0u : 0x800000u + y * 256u + x);
            }
        }
        return testbmp::Build24(w, h, pixels);
    };
    ASSERT_NE(Make(3, unique(145, 93), kTexture), 0);
    ASSERT_NE(Make(4, unique(90, 90), kTexture), 0);
    ASSERT_NE(MakeQuad(2, 3), 0);
    ASSERT_NE(MakeQuad(3, 4), 0);
    const QuadCorner at[] = {{300, 200}, {-70, 530}, {720, -40}};
    for (const int32_t quad : {2, 3}) {
        for (int32_t angle = 0; angle < 360; angle += quad == 2 ? 1 : 7) {
            RotateQuad(quad, angle, 0);
            QuadCorner c[4];
            ASSERT_TRUE(QuadCorners(quad, c));
            std::vector<uint32_t> want(800 * 600, 0);
            ClearFrame(0);
            ASSERT_EQ(BeginQuads(), 1);
            for (const QuadCorner& p : at) {
                const auto corner = [&](int i, double u, double v) {
                    return RefCorner{static_cast<double>(c[i].x + p.x),
                                     static_cast<double>(c[i].y + p.y), u, v};
                };
                // Corners come top-left, top-right, bottom-right, bottom-left.
                const RefCorner tl = corner(0, 0, 0), tr = corner(1, 1, 0);
                const RefCorner br = corner(2, 1, 1), bl = corner(3, 0, 1);
                ReferenceTriangle(want, quad + 1, tl, tr, bl);
                ReferenceTriangle(want, quad + 1, tr, bl, br);
                DrawQuad(quad, p.x, p.y);
            }
            EndQuads();
            for (int32_t y = 0; y < 600; ++y) {
                for (int32_t x = 0; x < 800; ++x) {
                    ASSERT_EQ(testpix::Screen(x, y), want[static_cast<size_t>(y) * 800 + x])
                        << "quad " << quad << " angle " << angle << " at " << x << "," << y;
                }
            }
        }
    }
}

// One random rotated picture for the comparison below: its size, the box outside which
// every texel is see-through (empty when x0 > x1), how many of the texels inside are
// see-through too, its angle and where it is drawn.
struct RandomQuad {
    int32_t width, height;
    int32_t x0, y0, x1, y1;
    int32_t holesIn100;
    int32_t angle;
    QuadCorner at;
};

// Every texel inside the box its own colour, so that a texel off by one shows.
Bytes BoxedBmp(const RandomQuad& q, std::mt19937& random) {
    std::uniform_int_distribution<int32_t> percent(0, 99);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < q.height; ++y) {
        for (int32_t x = 0; x < q.width; ++x) {
            const bool inBox = x >= q.x0 && x <= q.x1 && y >= q.y0 && y <= q.y1;
            const bool hole = percent(random) < q.holesIn100;
            pixels.push_back(inBox && !hole ? 0x400000u + static_cast<uint32_t>(y * 512 + x) : 0u);
        }
    }
    return testbmp::Build24(q.width, q.height, pixels);
}

RandomQuad MakeRandomQuad(std::mt19937& random) {
    const auto upTo = [&random](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    // Mostly small pictures: their triangles are tiny or, at some angles, of no area at all.
    const int32_t largest = upTo(0, 3) == 0 ? 200 : 12;
    const int32_t width = upTo(1, largest);
    const int32_t height = upTo(1, largest);
    RandomQuad q{width, height, 0, 0, width - 1, height - 1, 0, 0, {}};  // the whole picture
    const int32_t kind = upTo(0, 4);
    if (kind == 1) {  // nothing but see-through
        q.x0 = q.y0 = 1;
        q.x1 = q.y1 = 0;
    } else if (kind > 1) {  // a box anywhere, from one texel to all of them
        q.x0 = upTo(0, width - 1);
        q.y0 = upTo(0, height - 1);
        q.x1 = upTo(q.x0, width - 1);
        q.y1 = upTo(q.y0, height - 1);
    }
    q.holesIn100 = upTo(0, 2) == 0 ? 0 : upTo(1, 60);
    // Quarter turns put pixel centres exactly on texel edges, where rounding decides.
    q.angle = upTo(0, 1) == 0 ? 90 * upTo(-11, 11) : upTo(-1000, 1000);
    // Anywhere the picture may be wholly on the screen, cut by an edge, or wholly off it.
    q.at = QuadCorner{upTo(-250, 850), upTo(-250, 650)};
    return q;
}

TEST_F(QuadTest, MatchesThePerPixelRuleForRandomPicturesAndPlaces) {
    std::mt19937 random(20261225);
    std::vector<uint32_t> want(800 * 600);
    for (int32_t trial = 0; trial < 1500; ++trial) {
        const RandomQuad q = MakeRandomQuad(random);
        ASSERT_NE(Make(3, BoxedBmp(q, random), kTexture), 0);
        ASSERT_NE(MakeQuad(2, 3), 0);
        RotateQuad(2, q.angle, 0);
        QuadCorner c[4];
        ASSERT_TRUE(QuadCorners(2, c));
        const auto corner = [&](int i, double u, double v) {
            return RefCorner{static_cast<double>(c[i].x + q.at.x),
                             static_cast<double>(c[i].y + q.at.y), u, v};
        };
        // A frame already drawn on, so that see-through texels show what they leave.
        ClearFrame(0x010203);
        std::fill(want.begin(), want.end(), testpix::Screen(0, 0));
        ASSERT_EQ(BeginQuads(), 1);
        ReferenceTriangle(want, 3, corner(0, 0, 0), corner(1, 1, 0), corner(3, 0, 1));
        ReferenceTriangle(want, 3, corner(1, 1, 0), corner(3, 0, 1), corner(2, 1, 1));
        DrawQuad(2, q.at.x, q.at.y);
        EndQuads();
        const std::vector<uint32_t> got = testpix::CopyOfScreen();
        const auto differs = std::mismatch(want.begin(), want.end(), got.begin()).first;
        const auto at = differs - want.begin();
        ASSERT_TRUE(differs == want.end())
            << "trial " << trial << ": " << q.width << "x" << q.height << " box " << q.x0 << ","
            << q.y0 << ".." << q.x1 << "," << q.y1 << " holes " << q.holesIn100 << "% angle "
            << q.angle << " at " << q.at.x << "," << q.at.y << ": pixel " << at % 800 << ","
            << at / 800 << " is " << std::hex << got[static_cast<size_t>(at)] << " not "
            << want[static_cast<size_t>(at)];
    }
}

TEST_F(QuadTest, DrawsOnlyBetweenBeginAndEndWithAScreen) {
    ClearFrame(0);
    DrawQuad(0, 100, 100);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);
    ASSERT_EQ(BeginQuads(), 1);
    EndQuads();
    DrawQuad(0, 100, 100);
    EXPECT_EQ(testpix::CountScreenNot(0), 0);
    CloseGameScreen();
    EXPECT_EQ(BeginQuads(), 0);
    DrawQuad(0, 100, 100);  // no back buffer: nothing, no crash
}

TEST_F(QuadTest, ClipsToTheBackBuffer) {
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    RotateQuad(1, 37, 0);
    DrawQuad(1, -60, -60);
    DrawQuad(1, 740, 540);
    DrawQuad(1, 100000, -100000);
    const int32_t drawn = testpix::CountScreenNot(0);
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 2 * 145 * 145);
}

TEST_F(QuadTest, OutlivesItsSprite) {
    ASSERT_NE(Make(1, testbmp::Solid24(4, 4, 0x0000FF), kTexture), 0);  // frees the old one
    ClearFrame(0);
    ASSERT_EQ(BeginQuads(), 1);
    DrawQuad(0, 0, 0);
    EXPECT_EQ(testpix::Screen(60, 20), 0x00F000u + 60);  // still the first picture
}

}  // namespace
