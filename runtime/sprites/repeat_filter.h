// Runtime-internal: finds the draws of a batch that a later identical draw (same sprite,
// same place) repeats.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/sprites/sprites.h"

namespace runtime {

class RepeatFilter {
  public:
    // Starts a batch of `count` draws, to be offered from the last one back.
    void Start(size_t count);
    // True the first time a draw is offered in this batch, false for every repeat of it.
    bool FirstFromTheEnd(const KeyedDraw& draw);

  private:
    struct Slot {
        uint32_t stamp = 0;  // the batch that filled the slot
        KeyedDraw draw{};
    };
    std::vector<Slot> slots_;  // open addressing, a power of two at least twice the batch
    uint32_t batch_ = 0;
};

}  // namespace runtime
