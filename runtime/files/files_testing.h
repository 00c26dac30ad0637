// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the files service (not part of its interface).
#pragma once
#include <cstdint>

namespace runtime {

// How many times a folder has been read for a listing since the program started.
int64_t FolderReads();

}  // namespace runtime
