// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary file contents for the ID3v1 tag writer: after two fields are rewritten, the file
// must be its old bytes with exactly those fields changed when it ends in a tag, and
// untouched (same length, same bytes) when it does not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/tags.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"
#include "tests/fuzz/stop_signals.h"

namespace {

constexpr size_t kTagSize = 128;
constexpr size_t kYearOffset = 93;
constexpr size_t kCommentOffset = 97;
constexpr size_t kCommentWidth = 30;

std::string path;

std::vector<uint8_t> FileBytes() {
    std::vector<uint8_t> bytes;
    FILE* const file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.insert(bytes.end(), block, block + n);
    }
    std::fclose(file);
    return bytes;
}

// What the file must hold afterwards.
std::vector<uint8_t> Expected(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size < kTagSize || std::memcmp(data + size - kTagSize, "TAG", 3) != 0) return bytes;
    uint8_t* const tag = bytes.data() + size - kTagSize;
    std::memcpy(tag + kYearOffset, "2024", 4);
    std::memset(tag + kCommentOffset, 'c', kCommentWidth);  // 40 letters cut to the width
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime::SetMessageHook([](const char*, const char*) {});
    // In memory where the system offers a tmpfs: every input writes and rewrites the file.
    const char* const folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "";
    path = folder + std::string("tag_write_fuzz_") + std::to_string(getpid()) + ".mp3";
    RemoveWhenStopped(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    music::SetTagField("YEAR", path, "2024");
    music::SetTagField("comment", path, std::string(40, 'c'));
    if (FileBytes() != Expected(data, size)) __builtin_trap();
    return 0;
}
