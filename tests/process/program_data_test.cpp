// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Read-only program data given back: only the pages wholly inside the range leave memory, and
// the bytes read afterwards are the same. A private read-only mapping of a file made in the
// test stands in for the program's own embedded data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/process/process.h"

namespace {

constexpr size_t kPages = 64;

uint8_t Pattern(size_t i) { return static_cast<uint8_t>(i * 7 + i / 4096); }

// Kilobytes of `mapping` resident in this process, from /proc/self/smaps.
long ResidentKb(const void* mapping) {
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(mapping));
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-') &&
            std::isxdigit(static_cast<unsigned char>(line[0]))) {
            inside = line.rfind(start, 0) == 0;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            long kb = -1;
            fields >> kb;
            return kb;
        }
    }
    return -1;
}

class ProgramDataTest : public testing::Test {
  protected:
    void SetUp() override {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_ = kPages * page_;
        char path[] = "/tmp/vexmoor_program_data_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        unlink(path);
        std::vector<uint8_t> bytes(size_);
        for (size_t i = 0; i < size_; ++i) {
            bytes[i] = Pattern(i);
        }
        ASSERT_EQ(write(fd, bytes.data(), size_), static_cast<ssize_t>(size_));
        void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        ASSERT_NE(mapped, MAP_FAILED);
        data_ = static_cast<const uint8_t*>(mapped);
    }
    void TearDown() override {
        if (data_ != nullptr) {
            munmap(const_cast<uint8_t*>(data_), size_);
        }
    }
    // Reads every byte (all pages resident) and says whether each is as written.
    bool ReadsAsWritten() const {
        for (size_t i = 0; i < size_; ++i) {
            if (data_[i] != Pattern(i)) {
                return false;
            }
        }
        return true;
    }
    size_t page_ = 0;
    size_t size_ = 0;
    const uint8_t* data_ = nullptr;
};

TEST_F(ProgramDataTest, OnlyWholePagesInsideTheRangeLeave) {
    struct Case {
        const char* name;
        size_t from, length;  // in bytes, from the mapping's start
        size_t pagesLeft;
    };
    const size_t p = page_;
    const Case cases[] = {
        {"unaligned both ends", 100, kPages * p - 200, 2},
        {"the whole mapping", 0, kPages * p, 0},
        {"one aligned page", p, p, kPages - 1},
        {"one page, one byte short", p, p - 1, kPages},
        {"less than a page across a boundary", p - 10, 20, kPages},
        {"nothing", 5 * p, 0, kPages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReadsAsWritten());
        ASSERT_EQ(ResidentKb(data_), static_cast<long>(kPages * p / 1024));
        runtime::ReleaseProgramData(data_ + c.from, c.length);
        EXPECT_EQ(ResidentKb(data_), static_cast<long>(c.pagesLeft * p / 1024));
        EXPECT_TRUE(ReadsAsWritten());
    }
}

}  // namespace
