// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary sequences of seeks and reads on one file through the 4096-byte buffer: every
// read must give exactly the file's bytes at the caller's position, and numbers outside the
// table must be refused without growing it.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "tests/fuzz/stop_signals.h"

namespace {

constexpr int32_t kFileSize = 20000;

std::vector<uint8_t> Content() {
    std::vector<uint8_t> bytes(kFileSize);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 31 + i / 256);
    }
    return bytes;
}

const std::vector<uint8_t> content = Content();
std::string path;

// Mostly numbers 0..3, whose files the model follows; sometimes one outside 0..65535 (the
// table must refuse it, not grow to it).
int32_t Number(const uint8_t* op) {
    const int32_t raw =
        static_cast<int32_t>(op[1] | op[2] << 8 | op[3] << 16 | static_cast<uint32_t>(op[4]) << 24);
    if ((op[0] & 0x80) == 0) {
        return op[1] % 4;
    }
    return raw < 0 ? raw : raw | 0x10000;
}

// One read of up to 3 x 4096 bytes, checked against the content at the model's position.
void CheckedRead(int32_t number, int32_t count, int64_t* at) {
    std::vector<uint8_t> got(static_cast<size_t>(count));
    const int32_t n = runtime::ReadFileBytes(number, got.data(), count);
    const int64_t expected = std::clamp<int64_t>(kFileSize - *at, 0, count);
    if (n != expected || !std::equal(got.begin(), got.begin() + n, content.begin() + *at)) {
        __builtin_trap();
    }
    *at += n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    path = "files_fuzz_" + std::to_string(getpid()) + ".bin";
    RemoveWhenStopped(path);
    FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    return 0;
}

// Each 5 bytes are one operation: open, seek or read on a number, with an amount. The first
// 24 operations count: enough to cross the buffer's refills many times, and few enough to
// keep each input quick.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size = std::min<size_t>(size, 24 * 5);
    int64_t at[4] = {};  // the model: each small number's position and whether it is open
    bool open[4] = {};
    for (size_t i = 0; i + 5 <= size; i += 5) {
        const uint8_t* op = data + i;
        const int32_t number = Number(op);
        const bool small = number >= 0 && number < 4;
        const int32_t amount = (op[2] | op[3] << 8 | op[4] << 16) % (3 * 4096 + 1);
        switch (op[0] & 3) {
            case 0:
                if (runtime::OpenFileForReading(number, path.c_str()) != (small ? 1 : 0)) {
                    __builtin_trap();
                }
                if (small) {
                    open[number] = true;
                    at[number] = 0;
                }
                break;
            case 1:
                if (small && open[number]) {
                    runtime::SeekFile(number, amount * 2 - 4096);
                    if (amount * 2 - 4096 >= 0) at[number] = amount * 2 - 4096;
                }
                break;
            case 2:
                if (small && open[number]) CheckedRead(number, amount, &at[number]);
                break;
            default:
                runtime::CloseFileNumber(number);
                if (small) open[number] = false;
                break;
        }
    }
    runtime::CloseAllFiles();
    return 0;
}
