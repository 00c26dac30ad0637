// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the preference service (not part of its interface).
#pragma once
#include <cstddef>

namespace runtime {

// Bytes the open preference file holds in memory (its text and any kept name): at most
// the read cap of 1 MiB and a little, however long the file is.
size_t PrefsBytesHeld();

}  // namespace runtime
