// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The floor the game's frame is measured against: a minimal SDL2 program that fills an
// 800 x 600 frame, scales it (nearest) into a window covering the display and shows it at
// 60 Hz on absolute deadlines. It uses SDL alone; display_bench runs it beside the game.
//   minimal_peer --first-frame   prints the clock at main and when the first frame was shown
//   minimal_peer --run=SECONDS   prints frames, CPU ns, wall ns, and the p99 stray ns of the
//                                intervals between hand-overs to the display and between their
//                                returns (the X server done)
//   minimal_peer --bare=SECONDS  the same grid kept by bare sleeps alone: frames, p99 stray ns
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/child_process.h"

namespace {

using bench::MonotonicNs;

constexpr int64_t kPeriod = 1000000000 / 60;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Peer {
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;
    SDL_Rect target{};
};

// The window over the whole display and the frame's letterboxed place on its surface, as a
// game that keeps its aspect shows it. SDL's renderer stays out of the window surface.
bool OpenPeer(Peer& peer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_Rect bounds{0, 0, kWidth, kHeight};
    SDL_GetDisplayBounds(0, &bounds);
    peer.window =
        SDL_CreateWindow("peer", bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* out = peer.window != nullptr ? SDL_GetWindowSurface(peer.window) : nullptr;
    peer.frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32,
                                                out != nullptr ? out->format->format : 0);
    if (out == nullptr || peer.frame == nullptr) {
        return false;
    }
    const bool wide = int64_t{out->w} * kHeight > int64_t{out->h} * kWidth;
    peer.target.w = wide ? out->h * kWidth / kHeight : out->w;
    peer.target.h = wide ? out->h : out->w * kHeight / kWidth;
    peer.target.x = (out->w - peer.target.w) / 2;
    peer.target.y = (out->h - peer.target.h) / 2;
    return true;
}

// One frame's work: the events read, the frame filled and scaled onto the window surface.
void BuildFrame(Peer& peer, int64_t k) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    const Uint8 shade = static_cast<Uint8>(k);
    SDL_FillRect(peer.frame, nullptr, SDL_MapRGB(peer.frame->format, shade, 40, 255 - shade));
    SDL_SoftStretch(peer.frame, nullptr, SDL_GetWindowSurface(peer.window), &peer.target);
}

int FirstFrame(int64_t atMain) {
    Peer peer;
    if (!OpenPeer(peer)) {
        return 1;
    }
    BuildFrame(peer, 0);
    SDL_UpdateWindowSurface(peer.window);
    std::printf("%lld %lld\n", static_cast<long long>(atMain),
                static_cast<long long>(MonotonicNs()));
    return 0;
}

// Shows a frame right after each deadline, then builds the next one.
int Run(int64_t seconds) {
    Peer peer;
    if (!OpenPeer(peer)) {
        return 1;
    }
    std::vector<int64_t> handedOver;
    std::vector<int64_t> shown;
    handedOver.reserve(static_cast<size_t>(seconds * 61));
    shown.reserve(static_cast<size_t>(seconds * 61));
    BuildFrame(peer, 0);
    const int64_t cpuStart = bench::ProcessCpuNs();
    const int64_t start = MonotonicNs();
    int64_t deadline = start;
    while (deadline - start < seconds * 1000000000) {
        deadline += kPeriod;
        bench::SleepUntilNs(deadline);
        handedOver.push_back(MonotonicNs());
        SDL_UpdateWindowSurface(peer.window);
        shown.push_back(MonotonicNs());
        BuildFrame(peer, static_cast<int64_t>(shown.size()));
    }
    std::printf("%zu %lld %lld %.0f %.0f\n", shown.size(),
                static_cast<long long>(bench::ProcessCpuNs() - cpuStart),
                static_cast<long long>(MonotonicNs() - start),
                bench::IntervalStrayP99(handedOver, kPeriod),
                bench::IntervalStrayP99(shown, kPeriod));
    return 0;
}

int Bare(int64_t seconds) {
    std::vector<int64_t> woke;
    int64_t deadline = MonotonicNs();
    for (int64_t k = 0; k < seconds * 60; ++k) {
        deadline += kPeriod;
        bench::SleepUntilNs(deadline);
        woke.push_back(MonotonicNs());
    }
    std::printf("%zu %.0f\n", woke.size(), bench::IntervalStrayP99(woke, kPeriod));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t atMain = MonotonicNs();
    const char* mode = argc > 1 ? argv[1] : "";
    int status = 2;
    if (std::strcmp(mode, "--first-frame") == 0) {
        status = FirstFrame(atMain);
    } else if (std::strncmp(mode, "--run=", 6) == 0) {
        status = Run(std::atoll(mode + 6));
    } else if (std::strncmp(mode, "--bare=", 7) == 0) {
        status = Bare(std::atoll(mode + 7));
    } else {
        std::fprintf(stderr,
                     "usage: minimal_peer --first-frame | --run=SECONDS | --bare=SECONDS\n");
    }
    std::fflush(nullptr);
    std::_Exit(status);
}
