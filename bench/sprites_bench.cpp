// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Costs of the sprite operations the frame loop leans on, against two floors: a bare
// memset + memcpy of a whole frame, and one empty function call. Pacing is off.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "runtime/backbuffer/backbuffer.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace runtime;

enum : int32_t { kSquare = 1, kLeftHalf, kRightHalf, kFullFrame, kGun, kPellet, kSolidGun };
// Quad numbers: the bench's own gun, the game's gun art, a wholly opaque picture of its size.
enum : int32_t { kQuadGun = 0, kQuadGameGun, kQuadSolidGun };
constexpr int32_t kFrameBytes = 800 * 600 * 4;

// A picture of `width` x `height` whose pixels inside `keep` are opaque, the rest black.
template <typename Keep>
void MakeSprite(int32_t number, int32_t width, int32_t height, int32_t mode, Keep keep) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(keep(x, y) ? 0x406080u + static_cast<uint32_t>(x) : 0u);
        }
    }
    const std::vector<uint8_t> file = testbmp::Build24(width, height, pixels);
    SpriteFromBitmap(number, file.data(), file.size(), mode);
}

void SetUpScreen() {
    PrepareSprites();
    PrepareQuads();
    OpenGameScreen(800, 600, 32, "bench");
    SetFramePacing(false);
    const auto disc = [](int32_t x, int32_t y) {
        return (x - 45) * (x - 45) + (y - 45) * (y - 45) < 45 * 45;
    };
    MakeSprite(kSquare, 90, 90, 0, disc);
    MakeSprite(kLeftHalf, 90, 90, 0, [](int32_t x, int32_t) { return x < 45; });
    MakeSprite(kRightHalf, 90, 90, 0, [](int32_t x, int32_t) { return x >= 45; });
    MakeSprite(kFullFrame, 800, 600, 0, [](int32_t, int32_t) { return true; });
    MakeSprite(kGun, 145, 93, 4, [](int32_t x, int32_t y) { return y > 30 && y < 60 && x > 5; });
    MakeSprite(kPellet, 4, 4, 0, [](int32_t, int32_t) { return true; });
    MakeSprite(kSolidGun, 145, 93, 4, [](int32_t, int32_t) { return true; });
    MakeQuad(kQuadGun, kGun);
    game::MakeCatalogueSprite(game::kSpriteGunRight, 4);
    MakeQuad(kQuadGameGun, game::kSpriteGunRight);
    MakeQuad(kQuadSolidGun, kSolidGun);
}

// The pixels a quad of the game gun's size covers at `angle`: a wholly opaque picture of that
// size drawn on a cleared frame.
int64_t CoveredPixels(int32_t angle, int32_t x, int32_t y) {
    ClearFrame(0);
    BeginQuads();
    RotateQuad(kQuadSolidGun, angle, 0);
    DrawQuad(kQuadSolidGun, x, y);
    EndQuads();
    const SDL_Surface* back = BackBuffer();
    int64_t covered = 0;
    for (int32_t row = 0; row < back->h; ++row) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(back->pixels) + static_cast<size_t>(row) * back->pitch);
        covered += std::count_if(pixels, pixels + back->w, [](uint32_t p) { return p != 0; });
    }
    return covered;
}

__attribute__((noinline)) int32_t EmptyCall(int32_t a, int32_t, int32_t, int32_t, int32_t,
                                            int32_t) {
    asm volatile("");
    return a;
}

void BM_EmptyCall(benchmark::State& state) {
    int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(EmptyCall(x, 1, 2, 3, 4, 5));
    }
}
BENCHMARK(BM_EmptyCall);

// A pellet far from a zombie's body: the box test ends it, as in nearly all game calls.
void BM_TouchBoxRejected(benchmark::State& state) {
    int32_t x = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(SpritesTouch(kPellet, x, 200, kSquare, 500, 400));
    }
}
BENCHMARK(BM_TouchBoxRejected);

// Two 90 x 90 sprites laid fully over each other whose opaque halves never meet: the
// whole overlap is scanned (the worst case).
void BM_TouchOverlapping90(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpritesTouch(kLeftHalf, 100, 100, kRightHalf, 100, 100));
    }
}
BENCHMARK(BM_TouchOverlapping90);

void BM_DrawSpriteKeyed90(benchmark::State& state) {
    for (auto _ : state) {
        DrawSpriteKeyed(kSquare, 300, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSpriteKeyed90);

void BM_DrawSpriteOpaque800x600(benchmark::State& state) {
    for (auto _ : state) {
        DrawSprite(kFullFrame, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSpriteOpaque800x600);

void BM_ClearFrame(benchmark::State& state) {
    for (auto _ : state) {
        ClearFrame(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFrame);

// What every frame starts with: clear, then the full-screen background.
void BM_ClearFramePlusOpaque800x600(benchmark::State& state) {
    for (auto _ : state) {
        ClearFrame(0);
        DrawSprite(kFullFrame, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFramePlusOpaque800x600);

// The same with the clear done by memset, as ClearFrame could do it: SDL_FillRect's
// streaming stores push the frame out of the cache just before the background is drawn.
void BM_MemsetClearPlusOpaque800x600(benchmark::State& state) {
    SDL_Surface* back = BackBuffer();
    for (auto _ : state) {
        std::memset(back->pixels, 0, static_cast<size_t>(back->pitch) * back->h);
        DrawSprite(kFullFrame, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetClearPlusOpaque800x600);

// The background of a frame in play: drawn again over a dozen keyed 90 x 90 sprites (a horde
// and a figure), which is all it has to undo.
void BM_BackgroundOverTwelveSprites(benchmark::State& state) {
    for (auto _ : state) {
        for (int32_t i = 0; i < 12; ++i) {
            DrawSpriteKeyed(kSquare, 37 + 61 * i, 150 + 29 * i);
        }
        DrawSprite(kFullFrame, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackgroundOverTwelveSprites);

void BM_DrawQuadGun(benchmark::State& state) {
    BeginQuads();
    RotateQuad(0, 37, 0);
    for (auto _ : state) {
        DrawQuad(0, 300, 200);
        benchmark::ClobberMemory();
    }
    EndQuads();
}
BENCHMARK(BM_DrawQuadGun);

// The figure's gun as the game draws it each frame, at the angle given: the time per quad,
// per triangle and per pixel the two triangles cover (see-through ones included).
void BM_DrawQuadGameGun(benchmark::State& state) {
    const auto angle = static_cast<int32_t>(state.range(0));
    const int64_t covered = CoveredPixels(angle, 300, 200);
    BeginQuads();
    RotateQuad(kQuadGameGun, angle, 0);
    for (auto _ : state) {
        DrawQuad(kQuadGameGun, 300, 200);
        benchmark::ClobberMemory();
    }
    EndQuads();
    const auto quads = static_cast<double>(state.iterations());
    const auto inverseRate = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["per_triangle"] = benchmark::Counter(2 * quads, inverseRate);
    state.counters["per_pixel"] =
        benchmark::Counter(quads * static_cast<double>(covered), inverseRate);
    state.counters["pixels"] = static_cast<double>(covered);
}
BENCHMARK(BM_DrawQuadGameGun)->Arg(0)->Arg(37)->Arg(90)->Arg(200)->Arg(315);

// What the frame where the game is lost pays to make the game-over overlay from its file.
void BM_MakeGameOverOverlay(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::MakeCatalogueSprite(game::kSpriteGameOver, 0));
    }
}
BENCHMARK(BM_MakeGameOverOverlay)->Unit(benchmark::kMillisecond);

// The floor: one memset and one memcpy of a whole 800 x 600 x 4 frame.
void BM_FloorMemsetMemcpy(benchmark::State& state) {
    std::vector<uint8_t> frame(kFrameBytes);
    std::vector<uint8_t> picture(kFrameBytes, 0x40);
    for (auto _ : state) {
        std::memset(frame.data(), 0, kFrameBytes);
        std::memcpy(frame.data(), picture.data(), kFrameBytes);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorMemsetMemcpy);

// Prints the usual table and keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

void PrintRatio(const char* label, double value, double target) {
    std::printf("%-58s %6.2fx  (target <= %.0fx: %s)\n", label, value, target,
                value <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    SetUpScreen();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.nanoseconds;
    if (t.count("BM_ClearFramePlusOpaque800x600") && t.count("BM_FloorMemsetMemcpy") &&
        t.count("BM_TouchBoxRejected") && t.count("BM_EmptyCall")) {
        PrintRatio("(ClearFrame + 800x600 DrawSprite) / (memset + memcpy frame)",
                   t["BM_ClearFramePlusOpaque800x600"] / t["BM_FloorMemsetMemcpy"], 2);
        PrintRatio(
            "(ClearFrame) + (800x600 DrawSprite), measured apart / floor",
            (t["BM_ClearFrame"] + t["BM_DrawSpriteOpaque800x600"]) / t["BM_FloorMemsetMemcpy"], 2);
        PrintRatio("(memset clear + 800x600 DrawSprite) / floor",
                   t["BM_MemsetClearPlusOpaque800x600"] / t["BM_FloorMemsetMemcpy"], 2);
        PrintRatio("box-rejected SpritesTouch / empty call",
                   t["BM_TouchBoxRejected"] / t["BM_EmptyCall"], 5);
        std::printf("31000 box-rejected SpritesTouch calls take %.1f us\n",
                    31000 * t["BM_TouchBoxRejected"] / 1000);
    }
    CloseGameScreen();
    return 0;
}
