// The preference file: "key = value" lines read into memory (up to 1 MiB), looked up by key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

// Releases the preference file (OpenPrefs and ShutdownRuntime call it).
void ClosePrefs();

}  // namespace runtime
