// Frame pacing: the period PresentFrame keeps where the driver does not wait (dummy video),
// and while the window is inactive.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "runtime/screen/backbuffer.h"
#include "runtime/screen/screen.h"

namespace {

void OpenScreen() {
    static bool open = false;
    if (!open) {
        runtime::PrepareSprites();
        runtime::OpenGameScreen(800, 600, 32, "bench");
        open = true;
    }
    runtime::SetFramePacing(true);
}

void PushFocus(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

void BM_PacedFrameActive(benchmark::State& state) {
    OpenScreen();
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
    for (auto _ : state) {
        runtime::PresentFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacedFrameActive)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PacedFrameInactive(benchmark::State& state) {
    OpenScreen();
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    runtime::PresentFrame();
    for (auto _ : state) {
        runtime::PresentFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime::PresentFrame();
}
BENCHMARK(BM_PacedFrameInactive)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
