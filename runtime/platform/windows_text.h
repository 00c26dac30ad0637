// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Helpers the Windows implementations of the platform share: UTF-8 to and from the wide text
// of the system's calls, and its file times.
#pragma once
#include <cstdint>
#include <string>

namespace runtime::platform {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// A FILETIME's two halves (100 ns steps since 1601) as nanoseconds since 1970.
int64_t NanosSince1970(uint32_t high, uint32_t low);

}  // namespace runtime::platform
