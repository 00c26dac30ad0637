// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary file contents for the ID3v1 tag reader, every field name, straight from memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "music/tags_testing.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime::SetMessageHook([](const char*, const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* field : {"SONGTITLE", "artist", "Album", "YEAR", "COMMENT", "GENRE"}) {
        const std::string text = music::TagFieldFromBytes(field, data, size);
        if (text.size() > 30 || (!text.empty() && (text.front() == ' ' || text.back() == ' '))) {
            __builtin_trap();  // at most one field's width, blanks trimmed
        }
    }
    return 0;
}
