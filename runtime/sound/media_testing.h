// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the media service.
#pragma once
#include <cstdint>

namespace runtime {

// Replaces SendMediaCommand's implementation (a recording stand-in in tests); nullptr
// restores the real one.
using MediaCommandHandler = int32_t (*)(const char* command, char* reply, int32_t replyLength);
void SetMediaCommandHandler(MediaCommandHandler handler);

}  // namespace runtime
