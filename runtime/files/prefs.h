// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The preference file: "key = value" lines read into memory (up to 1 MiB), looked up by key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace runtime {

// Closes any open preference file and reads `name`, its first MiB at most (the rest of a
// longer file is not read). Non-zero when the file was opened; 0 otherwise (missing, or
// not a regular file: a FIFO or device is never waited for), and every lookup then gives
// its default.
int32_t OpenPrefs(const char* name);

// As OpenPrefs, from bytes already in memory, the first MiB at most (the parser's own
// entry; also for fuzzing).
int32_t OpenPrefsFromMemory(const uint8_t* bytes, size_t length);

// The value of `key` (case-insensitive, keys before the first section only, the first of
// duplicates), trimmed; the default (or "" for a null default) when it is not found.
std::string ReadPrefString(const char* key, const char* defaultText);

// One "key = value" line of the open preference file, for messages about what was read.
struct PrefKeyLine {
    int32_t line = 0;     // counted from 1; CR, LF and CR LF each end one line
    std::string key;      // trimmed, in the encoding ReadPrefString's values have
    std::string value;    // as ReadPrefString gives it
    std::string written;  // the line's bytes as they stand in the file, blanks trimmed
};

// The key lines before the first section, in file order, and that section's line.
struct PrefKeyListing {
    std::vector<PrefKeyLine> keys;
    int32_t sectionLine = 0;  // 0: the file has no section
    std::string section;      // the section line as written
};
PrefKeyListing ListPrefKeys();

// Releases the preference file (OpenPrefs and ShutdownRuntime call it).
void ClosePrefs();

}  // namespace runtime
