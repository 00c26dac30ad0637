// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hooks of the tag reader (not part of its interface).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace music {

// The field ReadTagField gives for a file holding bytes[0..length), taken from memory
// (fuzzing the tag's parsing without a file per input). Same message when there is no tag.
std::string TagFieldFromBytes(const std::string& field, const uint8_t* bytes, size_t length);

}  // namespace music
