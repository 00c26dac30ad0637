// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Process services: the random generator against reference values, text conversions,
// worker numbering, message routing and the end of the runtime.
#include "runtime/process/process.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/process/process_testing.h"
#include "runtime/runtime.h"
#include "runtime/screen/screen.h"
#include "runtime/text/text.h"

namespace {

using runtime::RandomUpTo;
using runtime::SeedRandom;

struct RandomCase {
    int32_t n;
    int32_t expected;
};

// Printed by tools/ranrot_reference.py (an independent Python implementation that computes
// the scaled result with unbounded integers), seed 20260101, in call order.
constexpr RandomCase kReferenceSequence[] = {
    {2147483647, 1241273397},
    {0, 0},
    {1, 0},
    {22, 18},
    {99, 57},
    {799, 236},
    {599, 525},
    {1000, 664},
    {-1, -2147483648},
    {65535, 31864},
    {2147483647, 541789531},
    {7, 2},
    {123456789, 32263451},
    {3, 2},
    {1400, 1061},
    {-2147483648, -2147483648},
    {500, 352},
    {2147483646, 2020708060},
    {10, 8},
    {1, 0},
};

TEST(RandomUpToTest, FollowsTheReferenceSequenceAndRepeatsItAfterReseeding) {
    for (int32_t round = 0; round < 2; ++round) {
        SeedRandom(20260101);
        for (size_t i = 0; i < std::size(kReferenceSequence); ++i) {
            const RandomCase& c = kReferenceSequence[i];
            EXPECT_EQ(RandomUpTo(c.n), c.expected) << "round " << round << ", call " << i;
        }
    }
}

TEST(RandomUpToTest, StaysInRangeAndReachesBothEnds) {
    SeedRandom(7);
    std::array<int32_t, 24> seen{};  // seen[v] for RandomUpTo(22) + 1 = v
    bool zeroOnly = true;
    std::array<bool, 2> bit{};
    for (int32_t i = 0; i < 5000; ++i) {
        zeroOnly = zeroOnly && RandomUpTo(0) == 0;
        const int32_t b = RandomUpTo(1);
        ASSERT_TRUE(b == 0 || b == 1) << b;
        bit[static_cast<size_t>(b)] = true;
        const int32_t v = RandomUpTo(22) + 1;
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 23);
        ++seen[static_cast<size_t>(v)];
    }
    EXPECT_TRUE(zeroOnly);
    EXPECT_TRUE(bit[0] && bit[1]);
    for (int32_t v = 1; v <= 23; ++v) {
        EXPECT_GT(seen[static_cast<size_t>(v)], 0) << v;
    }
}

// With a fixed seed the counts are fixed too, so the bounds (±5 % around 6000) never flake;
// a biased or stuck generator falls outside them.
TEST(RandomUpToTest, SpreadsEvenlyOverTenValues) {
    SeedRandom(424242);
    std::array<int32_t, 10> counts{};
    for (int32_t i = 0; i < 60000; ++i) {
        ++counts[static_cast<size_t>(RandomUpTo(9))];
    }
    for (size_t v = 0; v < counts.size(); ++v) {
        EXPECT_GT(counts[v], 5700) << v;
        EXPECT_LT(counts[v], 6300) << v;
    }
}

// Under the lock, two threads together draw exactly the numbers one thread would draw.
TEST(RandomUpToTest, ConcurrentCallersShareOneConsistentSequence) {
    constexpr int32_t kPerThread = 20000;
    SeedRandom(99);
    std::vector<int32_t> alone;
    for (int32_t i = 0; i < 2 * kPerThread; ++i) {
        alone.push_back(RandomUpTo(INT32_MAX));
    }
    SeedRandom(99);
    std::vector<int32_t> a;
    std::vector<int32_t> b;
    auto draw = [](std::vector<int32_t>* out) {
        for (int32_t i = 0; i < kPerThread; ++i) {
            out->push_back(RandomUpTo(INT32_MAX));
        }
    };
    std::thread first(draw, &a);
    std::thread second(draw, &b);
    first.join();
    second.join();
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    std::sort(alone.begin(), alone.end());
    EXPECT_EQ(a, alone);
}

TEST(TextConversionTest, NumberToText) {
    const std::pair<int32_t, const char*> cases[] = {
        {-5, "-5"}, {0, "0"}, {42, "42"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(runtime::NumberToText(n), text) << n;
    }
}

TEST(TextConversionTest, PadTextLeft) {
    struct Case {
        const char* text;
        int32_t width;
        const char* fill;
        const char* expected;
    };
    const Case cases[] = {
        {"987", 2, "0", "98"},      {"7", 3, "0", "007"},     {"7", -1, "0", ""},
        {"42", 5, "0", "00042"},    {"87", 3, "0", "087"},    {"abc", 3, "0", "abc"},
        {"ab", 4, nullptr, "  ab"}, {"ab", 4, "xyz", "xxab"}, {"", 2, "-", "--"},
        {"ab", 4, "", "ab"},        {"abcdef", 0, " ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::PadTextLeft(c.text, c.width, c.fill), c.expected)
            << '"' << c.text << "\" width " << c.width;
    }
}

TEST(TextConversionTest, TextToNumber) {
    const std::pair<const char*, int32_t> cases[] = {
        {"  -12abc", -12},
        {"abc", 0},
        {"+7", 7},
        {"\t 15", 15},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"12 34", 12},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(runtime::TextToNumber(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(runtime::TextToNumber(nullptr), 0);
}

std::atomic<int32_t> workerSum{0};
std::atomic<int32_t> workersDone{0};

int32_t AddParameter(int32_t parameter) {
    workerSum += parameter;
    ++workersDone;
    return 0;
}

// The only test of this program that starts workers, so numbering starts at 1 here.
TEST(StartWorkerTest, NumbersWorkersInOrderAndRunsTheirProcedure) {
    EXPECT_EQ(runtime::StartWorker(AddParameter, 5), 1);
    EXPECT_EQ(runtime::StartWorker(AddParameter, 37), 2);
    while (workersDone.load() < 2) {
        std::this_thread::yield();
    }
    EXPECT_EQ(workerSum.load(), 42);
    // Finished workers' records are pruned, but numbers are never reused.
    EXPECT_EQ(runtime::StartWorker(AddParameter, 0), 3);
    EXPECT_EQ(runtime::StartWorker(nullptr, 0), 0);
}

std::string hookedTitle;
std::string hookedText;

void RecordMessage(const char* title, const char* text) {
    hookedTitle = title;
    hookedText = text;
}

TEST(ShowMessageTest, GoesToTheHookWhenOneIsSet) {
    runtime::SetMessageHook(RecordMessage);
    EXPECT_EQ(runtime::ShowMessage("Kills", "Sie haben genau : 0  Zombies geKillt"), 1);
    runtime::SetMessageHook(nullptr);
    EXPECT_EQ(hookedTitle, "Kills");
    EXPECT_EQ(hookedText, "Sie haben genau : 0  Zombies geKillt");
}

// The dummy video driver cannot show a box: the message goes to standard error, in UTF-8.
TEST(ShowMessageTest, FallsBackToStandardErrorWithoutADisplay) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runtime::ShowMessage("Kills",
                                   "Gr\xFC\xDF"
                                   "e"),
              1);
    const std::string written = testing::internal::GetCapturedStderr();
    SDL_Quit();
    EXPECT_EQ(written,
              "Kills: Gr\xC3\xBC\xC3\x9F"
              "e\n");
}

TEST(ShutdownRuntimeTest, ClosesTheScreenAndStopsSdl) {
    runtime::PrepareRuntime();
    ASSERT_NE(runtime::PrepareSprites(), 0);
    ASSERT_EQ(runtime::OpenGameScreen(800, 600, 32, "t"), 1);
    ASSERT_NE(runtime::BackBuffer(), nullptr);
    runtime::ShutdownRuntime();
    EXPECT_EQ(runtime::BackBuffer(), nullptr);
    EXPECT_EQ(runtime::GameWindow(), nullptr);
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
