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

}  // namespace

void RepeatFilter::Start(size_t count) {
    size_t size = 64;
    while (size < 2 * count) {
        size *= 2;
    }
    if (slots_.size() < size) {
        slots_.assign(size, Slot{});
        batch_ = 0;
    }
    if (++batch_ == 0) {  // the stamps wrapped: forget them all
        slots_.assign(slots_.size(), Slot{});
        batch_ = 1;
    }
}

bool RepeatFilter::FirstFromTheEnd(const KeyedDraw& d) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(d) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.stamp != batch_) {
            slot = Slot{batch_, d};
            return true;
        }
        if (slot.draw.sprite == d.sprite && slot.draw.x == d.x && slot.draw.y == d.y) {
            return false;
        }
    }
}

}  // namespace runtime
