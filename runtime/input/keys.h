// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The PC set-1 scan codes of the keys the game and the runtime name: the codes KeyHeld and
// KeyTapped take and the key snapshot is indexed by.
#pragma once
#include <cstdint>

namespace runtime {

constexpr int32_t kKeyEscape = 1;
constexpr int32_t kKeyW = 17;
constexpr int32_t kKeyA = 30;
constexpr int32_t kKeyD = 32;
constexpr int32_t kKeyF = 33;
constexpr int32_t kKeyM = 50;

}  // namespace runtime
