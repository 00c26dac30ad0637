// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The window surface path's scaling step, 800 x 600 into the letterboxed picture of common
// displays: SDL's bilinear and nearest stretches, pixman's nearest and bilinear, and
// ScalePicture's two separable passes (with the fastest blend kernels, then with each). First,
// per size, how far the pixman picture lies from ScalePicture's (pixels that differ, the
// largest channel difference, PSNR).
//   scale_bench            every candidate at every size
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// ---- pixman: nearest to the whole factor, then its bilinear filter, edges padded ----

pixman_image_t* Wrap(const runtime::PixelRows& rows) {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, rows.width, rows.height, rows.pixels,
                                    rows.pitch);
}

void PixmanStretch(const runtime::PixelRows& from, const runtime::PixelRows& to,
                   pixman_filter_t filter) {
    pixman_image_t* source = Wrap(from);
    pixman_image_t* target = Wrap(to);
    pixman_transform_t transform;
    pixman_transform_init_scale(
        &transform, static_cast<pixman_fixed_t>(std::lround(65536.0 * from.width / to.width)),
        static_cast<pixman_fixed_t>(std::lround(65536.0 * from.height / to.height)));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, filter, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, to.width,
                             to.height);
    pixman_image_unref(source);
    pixman_image_unref(target);
}

void PixmanScale(const runtime::PixelRows& from, const runtime::PixelRows& to, int32_t factor,
                 std::vector<uint32_t>& whole) {
    if (factor <= 1) {
        PixmanStretch(from, to, PIXMAN_FILTER_BILINEAR);
        return;
    }
    const int32_t wholeWidth = from.width * factor;
    const int32_t wholeHeight = from.height * factor;
    if (wholeWidth == to.width && wholeHeight == to.height) {
        PixmanStretch(from, to, PIXMAN_FILTER_NEAREST);
        return;
    }
    whole.resize(static_cast<size_t>(wholeWidth) * wholeHeight);
    const runtime::PixelRows rows{whole.data(), wholeWidth * 4, wholeWidth, wholeHeight};
    PixmanStretch(from, rows, PIXMAN_FILTER_NEAREST);
    PixmanStretch(rows, to, PIXMAN_FILTER_BILINEAR);
}

// ---- the candidates ----

enum class Scaler { SdlLinear, SdlNearest, Pixman, Separable };

struct Sizes {
    int width, height;
};
// 1280x720, 1920x1080, 2560x1440 (factor 2, then bilinear), 1600x1200 (factor 2 exactly).
constexpr Sizes kSizes[] = {{960, 720}, {1440, 1080}, {1920, 1440}, {1600, 1200}};

void Scale(Scaler scaler, SDL_Surface* frame, SDL_Surface* out, std::vector<uint32_t>& whole) {
    const int32_t factor = std::max(1, out->h / kHeight);
    switch (scaler) {
        case Scaler::SdlLinear:
            SDL_SoftStretchLinear(frame, nullptr, out, nullptr);
            break;
        case Scaler::SdlNearest:
            SDL_SoftStretch(frame, nullptr, out, nullptr);
            break;
        case Scaler::Pixman:
            PixmanScale(Rows(frame), Rows(out), factor, whole);
            break;
        case Scaler::Separable:
            runtime::ScalePicture(Rows(frame), Rows(out), factor);
            break;
    }
}

// Arguments: the picture's width and height in the display (the factor follows from them).
void RunScaler(benchmark::State& state, Scaler scaler) {
    SDL_Surface* frame = MakeFrame();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                                      static_cast<int>(state.range(1)), 32,
                                                      SDL_PIXELFORMAT_XRGB8888);
    std::vector<uint32_t> whole;
    for (auto _ : state) {
        Scale(scaler, frame, out, whole);
        benchmark::DoNotOptimize(out->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(out);
    SDL_FreeSurface(frame);
}

void BM_SdlLinear(benchmark::State& state) { RunScaler(state, Scaler::SdlLinear); }
void BM_SdlNearest(benchmark::State& state) { RunScaler(state, Scaler::SdlNearest); }
void BM_PixmanWholeThenBilinear(benchmark::State& state) { RunScaler(state, Scaler::Pixman); }
void BM_SeparableWholeThenBilinear(benchmark::State& state) { RunScaler(state, Scaler::Separable); }

void AddSizes(benchmark::internal::Benchmark* bench) {
    for (const Sizes& size : kSizes) {
        bench->Args({size.width, size.height});
    }
    bench->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SdlLinear)->Apply(AddSizes);
BENCHMARK(BM_SdlNearest)->Apply(AddSizes);
BENCHMARK(BM_PixmanWholeThenBilinear)->Apply(AddSizes);
BENCHMARK(BM_SeparableWholeThenBilinear)->Apply(AddSizes);

// ScalePicture on each set of blend kernels this CPU runs (the one above is the first).
void RegisterKernels() {
    for (const runtime::BlendKernels& kernels : runtime::BlendKernelsHere()) {
        const std::string name = std::string("BM_SeparableKernels/") + kernels.name;
        benchmark::RegisterBenchmark(name.c_str(), [&kernels](benchmark::State& state) {
            runtime::UseBlendKernels(kernels);
            RunScaler(state, Scaler::Separable);
            runtime::UseBlendKernels(runtime::BlendKernelsHere().front());
        })->Apply(AddSizes);
    }
}

// How pixman's picture and ScalePicture's differ at each size, on the detailed frame.
void PrintDifferences() {
    SDL_Surface* frame = MakeFrame();
    std::vector<uint32_t> whole;
    for (const Sizes& size : kSizes) {
        SDL_Surface* pixman = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                             SDL_PIXELFORMAT_XRGB8888);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                           SDL_PIXELFORMAT_XRGB8888);
        Scale(Scaler::Pixman, frame, pixman, whole);
        Scale(Scaler::Separable, frame, ours, whole);
        int64_t differing = 0;
        int32_t largest = 0;
        double squares = 0;
        for (int y = 0; y < size.height; ++y) {
            const auto* a = static_cast<const uint8_t*>(pixman->pixels) + y * pixman->pitch;
            const auto* b = static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch;
            for (int x = 0; x < size.width; ++x) {
                bool differs = false;
                for (int c = 0; c < 3; ++c) {  // blue, green, red; the unused byte aside
                    const int32_t d = std::abs(a[4 * x + c] - b[4 * x + c]);
                    differs = differs || d != 0;
                    largest = std::max(largest, d);
                    squares += double{1.0} * d * d;
                }
                differing += differs ? 1 : 0;
            }
        }
        const double mse = squares / (3.0 * size.width * size.height);
        std::printf(
            "%dx%d: pixman vs separable: %lld of %d pixels differ (%.1f %%), largest "
            "channel difference %d, PSNR %.1f dB\n",
            size.width, size.height, static_cast<long long>(differing), size.width * size.height,
            100.0 * differing / (size.width * size.height), largest,
            mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : INFINITY);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(pixman);
    }
    SDL_FreeSurface(frame);
}

}  // namespace

int main(int argc, char** argv) {
    PrintDifferences();
    RegisterKernels();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
