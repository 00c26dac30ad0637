// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The gun images as the game turns and draws them: at every aim the barrel on screen must
// point along the aim, keep its length, the whole drawing must lie ahead of the turning point,
// and the recoil image must show a muzzle flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"
#include "tests/sprites/pixels.h"

namespace {

constexpr int32_t kTexture = 4;
constexpr int32_t kPlayerX = 300;
constexpr int32_t kPlayerY = 250;
constexpr int32_t kPivotX = 72;  // the gun image's centre, about which the quad turns
constexpr int32_t kPivotY = 46;
constexpr int32_t kReach = 130;  // how far from the turning point the gun may reach
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    int32_t r, g, b;
};

Rgb Split(uint32_t pixel) {
    return Rgb{static_cast<int32_t>((pixel >> 16) & 0xFF),
               static_cast<int32_t>((pixel >> 8) & 0xFF), static_cast<int32_t>(pixel & 0xFF)};
}

// Blued steel: a cool, nearly neutral grey, neither the dark outline nor a bright flash.
bool IsSteel(uint32_t pixel) {
    const Rgb c = Split(pixel);
    const int32_t hi = std::max({c.r, c.g, c.b});
    const int32_t lo = std::min({c.r, c.g, c.b});
    return hi >= 36 && hi <= 200 && hi - lo <= 40 && c.b >= c.r && c.b >= c.g;
}

// A muzzle flash: bright yellow to white, red well above blue.
bool IsFlash(uint32_t pixel) {
    const Rgb c = Split(pixel);
    return c.r >= 235 && c.g >= 120 && c.b <= 120;
}

// Anything the gun image draws: the keyed quad leaves the cleared screen black elsewhere.
bool IsDrawn(uint32_t pixel) { return (pixel & 0xFFFFFF) != 0; }

int32_t FacingLeftFor(int32_t aim) { return aim > 100 && aim < 250 ? 1 : 0; }

// Draws the gun quad of `pose` (0 normal, 4 recoil) at `aim` on a cleared screen, turned
// and placed as the figure drawing does it; returns the turning point on screen.
void DrawGun(int32_t aim, int32_t pose, double& pivotX, double& pivotY) {
    const int32_t left = FacingLeftFor(aim);
    const int32_t quad = left + pose;
    const int32_t x = kPlayerX - 20 * left;
    runtime::ClearFrame(0);
    runtime::BeginQuads();
    runtime::RotateQuad(quad, left == 1 ? aim - 200 : aim, 0);
    runtime::DrawQuad(quad, x, kPlayerY);
    runtime::EndQuads();
    pivotX = x + kPivotX + 0.5;
    pivotY = kPlayerY + kPivotY + 0.5;
}

struct Points {
    std::vector<double> x, y;
};

Points Collect(bool (*test)(uint32_t), double pivotX, double pivotY) {
    Points p;
    for (int32_t y = static_cast<int32_t>(pivotY) - kReach; y <= pivotY + kReach; ++y) {
        for (int32_t x = static_cast<int32_t>(pivotX) - kReach; x <= pivotX + kReach; ++x) {
            if (test(testpix::Screen(x, y))) {
                p.x.push_back(x + 0.5);
                p.y.push_back(y + 0.5);
            }
        }
    }
    return p;
}

// The barrel as seen: the long axis of the steel pixels, pointing to the end far from the
// turning point; its direction in screen degrees (0 right, 90 down) and its length.
struct Barrel {
    double degrees;
    double length;
    size_t pixels;
};

Barrel Measure(const Points& p, double pivotX, double pivotY) {
    const size_t n = p.x.size();
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += p.x[i];
        my += p.y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (p.x[i] - mx) * (p.x[i] - mx);
        syy += (p.y[i] - my) * (p.y[i] - my);
        sxy += (p.x[i] - mx) * (p.y[i] - my);
    }
    const double axis = 0.5 * std::atan2(2 * sxy, sxx - syy);
    double ax = std::cos(axis), ay = std::sin(axis);
    double lo = 0, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = (p.x[i] - mx) * ax + (p.y[i] - my) * ay;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // The muzzle is the end of the axis farther from the turning point.
    const double toLo = std::hypot(mx + lo * ax - pivotX, my + lo * ay - pivotY);
    const double toHi = std::hypot(mx + hi * ax - pivotX, my + hi * ay - pivotY);
    if (toLo > toHi) {
        ax = -ax;
        ay = -ay;
    }
    double degrees = std::atan2(ay, ax) * 180 / kPi;
    if (degrees < 0) {
        degrees += 360;
    }
    return Barrel{degrees, hi - lo, n};
}

// The steel well ahead of the turning point along a first estimate: the barrel without the
// action, whose shape would tilt the axis.
Points Ahead(const Points& steel, const Barrel& estimate, double pivotX, double pivotY) {
    constexpr double kActionEnd = 14;
    const double ax = std::cos(estimate.degrees * kPi / 180);
    const double ay = std::sin(estimate.degrees * kPi / 180);
    Points tube;
    for (size_t i = 0; i < steel.x.size(); ++i) {
        if ((steel.x[i] - pivotX) * ax + (steel.y[i] - pivotY) * ay > kActionEnd) {
            tube.x.push_back(steel.x[i]);
            tube.y.push_back(steel.y[i]);
        }
    }
    return tube;
}

double AngleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

class GunAimTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(runtime::PrepareSprites(), 0);
        ASSERT_EQ(runtime::PrepareQuads(), 1);
        ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "gun"), 1);
        for (const int32_t gun : {0, 1, 4, 5}) {
            ASSERT_NE(game::MakeCatalogueSprite(gun, kTexture), 0);
            ASSERT_NE(runtime::MakeQuad(gun, gun), 0);
        }
    }
    void TearDown() override {
        runtime::CloseGameScreen();
        runtime::FreeAllQuads();
    }
};

struct PoseCase {
    const char* name;
    int32_t pose;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class GunPoseTest : public GunAimTest, public testing::WithParamInterface<PoseCase> {};

// Every whole-degree aim, facing either way, in the normal and the recoil image.
TEST_P(GunPoseTest, BarrelFollowsTheAimAndKeepsItsLength) {
    const int32_t pose = GetParam().pose;
    double worst = 0, shortest = 1e9, longest = 0;
    int32_t worstAim = -1;
    for (int32_t aim = 0; aim < 360; ++aim) {
        double px = 0, py = 0;
        DrawGun(aim, pose, px, py);
        const Points steel = Collect(IsSteel, px, py);
        ASSERT_GE(steel.x.size(), 150u) << "aim " << aim << ": too little steel to see";
        const Points tube = Ahead(steel, Measure(steel, px, py), px, py);
        ASSERT_GE(tube.x.size(), 60u) << "aim " << aim << ": no barrel ahead of the action";
        const Barrel barrel = Measure(tube, px, py);
        const double error = AngleBetween(barrel.degrees, aim);
        EXPECT_LE(error, 15.0) << "aim " << aim << ": barrel points at " << barrel.degrees;
        if (error > worst) {
            worst = error;
            worstAim = aim;
        }
        shortest = std::min(shortest, barrel.length);
        longest = std::max(longest, barrel.length);
    }
    std::printf("%s: worst barrel error %.1f degrees (aim %d); barrel length %.1f..%.1f px\n",
                GetParam().name, worst, worstAim, shortest, longest);
    // The turned square must not squash the gun at steep aims.
    EXPECT_LE(longest / shortest, 1.15);
}

// Where the drawing lies along the aim: the centroid of its pixels and its extent, measured
// from the turning point (positive ahead of it).
struct Mass {
    double centroid;
    double length;
};

Mass AlongAim(const Points& p, int32_t aim, double pivotX, double pivotY) {
    const double ax = std::cos(aim * kPi / 180), ay = std::sin(aim * kPi / 180);
    double sum = 0, lo = 1e9, hi = -1e9;
    for (size_t i = 0; i < p.x.size(); ++i) {
        const double t = (p.x[i] - pivotX) * ax + (p.y[i] - pivotY) * ay;
        sum += t;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return Mass{sum / static_cast<double>(p.x.size()), hi - lo};
}

// What the eye takes for the gun's direction is where its mass lies: the fists, forearm and
// gun together must sit ahead of the turning point along the aim, at every aim, so that no
// heavy part behind the hands swings the other way.
TEST_P(GunPoseTest, WholeGunLiesAheadOfTheTurningPoint) {
    const int32_t pose = GetParam().pose;
    double worstRatio = 1e9;
    Mass worst{0, 0};
    int32_t worstAim = -1;
    for (int32_t aim = 0; aim < 360; ++aim) {
        double px = 0, py = 0;
        DrawGun(aim, pose, px, py);
        const Points drawn = Collect(IsDrawn, px, py);
        ASSERT_GE(drawn.x.size(), 300u) << "aim " << aim << ": too little drawn to see";
        const Mass m = AlongAim(drawn, aim, px, py);
        EXPECT_GE(m.centroid, m.length / 4)
            << "aim " << aim << ": the gun's mass lies " << m.centroid
            << " px along the aim on a drawn length of " << m.length;
        if (m.centroid / m.length < worstRatio) {
            worstRatio = m.centroid / m.length;
            worst = m;
            worstAim = aim;
        }
    }
    std::printf(
        "%s: gun mass at worst %.1f px ahead of the turning point (aim %d) on a drawn length of "
        "%.1f px\n",
        GetParam().name, worst.centroid, worstAim, worst.length);
}

INSTANTIATE_TEST_SUITE_P(Poses, GunPoseTest,
                         testing::Values(PoseCase{"Ready", 0}, PoseCase{"Recoil", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recoil image flashes at the muzzle, the ready image does not; on both sides.
TEST_F(GunAimTest, RecoilFlashesAtTheMuzzleOnly) {
    for (const int32_t aim : {0, 180, 270, 90, 315, 135}) {
        double px = 0, py = 0;
        DrawGun(aim, 0, px, py);
        EXPECT_EQ(Collect(IsFlash, px, py).x.size(), 0u) << "ready gun, aim " << aim;
        DrawGun(aim, 4, px, py);
        const Points flash = Collect(IsFlash, px, py);
        ASSERT_GE(flash.x.size(), 40u) << "recoil gun, aim " << aim;
        // The flash lies ahead of the turning point along the aim, past the barrel's middle.
        const double ax = std::cos(aim * kPi / 180), ay = std::sin(aim * kPi / 180);
        double ahead = 0;
        for (size_t i = 0; i < flash.x.size(); ++i) {
            ahead += (flash.x[i] - px) * ax + (flash.y[i] - py) * ay;
        }
        EXPECT_GE(ahead / static_cast<double>(flash.x.size()), 45.0) << "aim " << aim;
    }
}

}  // namespace
