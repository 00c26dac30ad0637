// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The master bus on SDL_mixer's post-mix: the 16-bit mix to floats, the bus gain, the
// limiter, and back to 16 bits.
#include "runtime/sound/master_bus.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/sound/limiter.h"
#include "runtime/sound/master_bus_testing.h"
#include "runtime/sound/mixer_library.h"

namespace runtime {
namespace {

// Music and effects are mixed this far below their level, so that their sum cannot saturate
// the mixer's 16-bit mix before the limiter sees it. 12.04 dB.
constexpr float kBusGain = 4.0f;
constexpr size_t kBlockFrames = 1024;  // converted at a time, whatever the mixer hands over
constexpr float kSampleScale = 32768.0f;

struct Bus {
    std::unique_ptr<PeakLimiter> limiter;  // set while hooked; used on the mixer's thread
    size_t channels = 2;
    std::vector<float> block;
    std::atomic<double> deepestDb{0.0};
};

// Never destroyed: the mixer's thread may call the post-mix until the process ends.
Bus& bus = *new Bus;

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::clamp(std::lrint(value * kSampleScale), -32768L, 32767L));
}

// Keeps the deepest reduction where the main thread can read it.
void NoteReduction(double db) {
    double seen = bus.deepestDb.load(std::memory_order_relaxed);
    while (db > seen && !bus.deepestDb.compare_exchange_weak(seen, db)) {
    }
}

void PostMix(void*, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * bus.channels);
    for (size_t at = 0; at < frames; at += kBlockFrames) {
        const size_t count = std::min(kBlockFrames, frames - at) * bus.channels;
        int16_t* piece = samples + at * bus.channels;
        for (size_t i = 0; i < count; ++i) bus.block[i] = piece[i] * (kBusGain / kSampleScale);
        bus.limiter->Process(bus.block.data(), count / bus.channels);
        for (size_t i = 0; i < count; ++i) piece[i] = ToSample(bus.block[i]);
    }
    NoteReduction(bus.limiter->DeepestReductionDb());
    bus.limiter->ResetDeepestReduction();
}

}  // namespace

void StartMasterBus(int32_t rate, int32_t channels) {
    StopMasterBus();
    bus.channels = static_cast<size_t>(std::max(channels, 1));
    bus.block.assign(kBlockFrames * bus.channels, 0.0f);
    bus.limiter =
        std::make_unique<PeakLimiter>(LimiterSettings{.rate = rate, .channels = channels});
    bus.deepestDb = 0.0;
    Mixer()->SetPostMix(PostMix, nullptr);
}

void StopMasterBus() {
    if (bus.limiter == nullptr) return;
    Mixer()->SetPostMix(nullptr, nullptr);  // under the audio lock: the callback has returned
    bus.limiter.reset();
}

double DeepestBusReductionDb() { return bus.deepestDb.load(); }

}  // namespace runtime
