// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// An open-addressed set of the draws already seen, stamped per batch so that a new batch
// needs no clearing.
#include "runtime/sprites/repeat_filter.h"

namespace runtime {
namespace {

size_t Hash(const KeyedDraw& d) {
    const uint64_t place = uint64_t{static_cast<uint32_t>(d.x)} << 32 | static_cast<uint32_t>(d.y);
    const uint64_t key =
        place * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(d.sprite) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(key >> 40);
}

size_t TableSize(size_t capacity) {
    size_t size = 64;
    while (size < 2 * capacity) {
        size *= 2;
    }
    return size;
}

}  // namespace

RepeatFilter::RepeatFilter(size_t capacity) : capacity_(capacity), slots_(TableSize(capacity)) {}

void RepeatFilter::Start() {
    used_ = 0;
    if (++batch_ == 0) {  // the stamps wrapped: forget them all
        slots_.assign(slots_.size(), Slot{});
        batch_ = 1;
    }
}

size_t RepeatFilter::Find(const KeyedDraw& d) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(d) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.stamp != batch_ ||
            (slot.draw.sprite == d.sprite && slot.draw.x == d.x && slot.draw.y == d.y)) {
            return i;
        }
    }
}

bool RepeatFilter::FirstFromTheEnd(const KeyedDraw& d) {
    Slot& slot = slots_[Find(d)];
    if (slot.stamp == batch_) {
        return false;
    }
    if (used_ < capacity_) {
        slot = Slot{batch_, d};
        ++used_;
    }
    return true;
}

bool RepeatFilter::Seen(const KeyedDraw& d) const { return slots_[Find(d)].stamp == batch_; }

}  // namespace runtime
