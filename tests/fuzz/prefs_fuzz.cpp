// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Feeds arbitrary bytes to the preference parser and looks a few keys up: every read must
// stay inside the given bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/files/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runtime::OpenPrefsFromMemory(data, size);
    for (const char* key : {"KOPF", "BAUCH", "A", "GR\xD6SSE", ""}) {
        const std::string value = runtime::ReadPrefString(key, "1");
        if (value != "1" && value.size() > size) {
            __builtin_trap();  // a found value is always part of the input
        }
    }
    runtime::ClosePrefs();
    return 0;
}
