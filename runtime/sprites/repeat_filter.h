// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: finds the draws of a batch that a later identical draw (same sprite,
// same place) repeats. Its room is fixed when it is made, so batches never allocate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/sprites/sprites.h"

namespace runtime {

class RepeatFilter {
  public:
    // Room for `capacity` different draws per batch.
    explicit RepeatFilter(size_t capacity);
    // Starts a batch; its draws are then offered from the last one back.
    void Start();
    // True the first time a draw is offered in this batch, false for every repeat of it.
    // Once the room is used up, a draw not seen yet stays unrecorded (and counts as first).
    bool FirstFromTheEnd(const KeyedDraw& draw);
    // Whether a draw was offered in this batch (nothing is recorded).
    bool Seen(const KeyedDraw& draw) const;

  private:
    struct Slot {
        uint32_t stamp = 0;  // the batch that filled the slot
        KeyedDraw draw{};
    };
    size_t Find(const KeyedDraw& draw) const;  // its slot, or the empty slot it would take
    size_t capacity_;
    std::vector<Slot> slots_;  // open addressing, a power of two at least twice the capacity
    size_t used_ = 0;
    uint32_t batch_ = 0;
};

}  // namespace runtime
