// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The window surface path's scaling step, 800 x 600 into the letterboxed picture of common
// displays: SDL's bilinear and nearest stretches against ScalePicture on pixman.
//   scale_bench            every candidate at every size
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "runtime/screen/scale.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A frame with detail everywhere (a scaler cannot take a shortcut over flat areas).
SDL_Surface* MakeFrame() {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525 + 1013904223;
            row[x] = seed >> 8;
        }
    }
    return frame;
}

runtime::PixelRows Rows(SDL_Surface* surface) {
    return {static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
}

// Arguments: the picture's width and height in the display (the factor follows from them).
enum class Scaler { SdlLinear, SdlNearest, Pixman };

void RunScaler(benchmark::State& state, Scaler scaler) {
    SDL_Surface* frame = MakeFrame();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    const int32_t factor = height / kHeight;
    for (auto _ : state) {
        switch (scaler) {
            case Scaler::SdlLinear:
                SDL_SoftStretchLinear(frame, nullptr, out, nullptr);
                break;
            case Scaler::SdlNearest:
                SDL_SoftStretch(frame, nullptr, out, nullptr);
                break;
            case Scaler::Pixman:
                runtime::ScalePicture(Rows(frame), Rows(out), factor);
                break;
        }
        benchmark::DoNotOptimize(out->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(out);
    SDL_FreeSurface(frame);
}

void BM_SdlLinear(benchmark::State& state) { RunScaler(state, Scaler::SdlLinear); }
void BM_SdlNearest(benchmark::State& state) { RunScaler(state, Scaler::SdlNearest); }
void BM_PixmanWholeThenBilinear(benchmark::State& state) { RunScaler(state, Scaler::Pixman); }

// 1280x720, 1920x1080, 2560x1440 (factor 2, then bilinear), 1600x1200 (factor 2 exactly).
#define VEXMOOR_SIZES ->Args({960, 720})->Args({1440, 1080})->Args({1920, 1440})->Args({1600, 1200})
BENCHMARK(BM_SdlLinear) VEXMOOR_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlNearest) VEXMOOR_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanWholeThenBilinear) VEXMOOR_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
