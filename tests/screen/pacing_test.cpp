// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Frame pacing and picture layout, as pure rules: refreshes per frame, the period, the next
// deadline, the refresh rate learnt from presents, the letterbox and the renderer names.
#include "runtime/screen/pacing.h"

#include <gtest/gtest.h>

#include "runtime/screen/present.h"

namespace {

using runtime::kNanosPerSecond;

struct RateCase {
    double hz;
    int32_t refreshes;
    int64_t period;  // nanoseconds
};

TEST(Pacing, PeriodFollowsTheRefreshUpTo60PerSecondAndWholeMultiples) {
    const RateCase cases[] = {
        {0, 1, kNanosPerSecond / 60},  // unknown: 60 Hz
        {60, 1, kNanosPerSecond / 60},
        {59.94, 1, 16683350},  // the exact rate, not 59 or 60
        {50, 1, kNanosPerSecond / 50},
        {75, 1, kNanosPerSecond / 60},  // faster than 60, no whole multiple: capped
        {144, 1, kNanosPerSecond / 60},
        {120, 2, kNanosPerSecond / 60},
        {119.88, 2, 16683350},           // two refreshes of 119.88 Hz
        {121, 2, 16528926},              // 0.8 % off 120 Hz: still two refreshes of it
        {122, 1, kNanosPerSecond / 60},  // 1.7 % off: no multiple, capped
        {180, 3, kNanosPerSecond / 60},
        {240, 4, kNanosPerSecond / 60},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(runtime::RefreshesPerFrame(c.hz), c.refreshes) << c.hz << " Hz";
        EXPECT_NEAR(static_cast<double>(runtime::FramePeriodNanos(c.hz)),
                    static_cast<double>(c.period), 1.0)
            << c.hz << " Hz";
    }
}

TEST(Pacing, OnTimeFramesKeepTheCadenceLateOnesStartAgainFromNow) {
    const int64_t period = 16666667;
    const int64_t deadline = 1000000000;
    struct DeadlineCase {
        int64_t now;
        int64_t next;
    } cases[] = {
        {deadline - 5000000, deadline + period},            // early: slept to the deadline
        {deadline + 300000, deadline + period},             // done a little late: cadence kept
        {deadline + 5000000, deadline + 5000000 + period},  // late: a new schedule
        {deadline + 3 * period, deadline + 3 * period + period},
    };
    for (const DeadlineCase& c : cases) {
        EXPECT_EQ(runtime::NextDeadline(deadline, period, c.now), c.next) << c.now - deadline;
    }
}

TEST(Pacing, RefreshRateIsLearntOnlyFromPresentsThatWaited) {
    const int64_t interval = 16683350;  // 59.94 Hz
    runtime::RefreshEstimate waiting;
    runtime::RefreshEstimate immediate;
    int64_t t = 0;
    for (int32_t k = 0; k < 61; ++k) {
        waiting.AddPresent(t + 2000000, t + interval);
        immediate.AddPresent(t + interval - 100000, t + interval);
        t += interval;
    }
    ASSERT_TRUE(waiting.Ready());
    EXPECT_NEAR(waiting.Hz(), 59.94, 0.001);
    EXPECT_FALSE(immediate.Ready());
    runtime::RefreshEstimate early;
    early.AddPresent(0, interval);
    early.AddPresent(interval, 2 * interval);
    EXPECT_FALSE(early.Ready());
}

struct LayoutCase {
    int32_t outW, outH;
    bool wholeOnly;
    runtime::PictureLayout expected;
};

TEST(PictureLayout, LetterboxedAtTheLargestFitWholeFactorsOnlyWhenAsked) {
    const LayoutCase cases[] = {
        {800, 600, false, {1, 0, 0, 800, 600}},       {1280, 720, false, {1, 160, 0, 960, 720}},
        {1920, 1080, false, {1, 240, 0, 1440, 1080}}, {2560, 1440, false, {2, 320, 0, 1920, 1440}},
        {1600, 1200, false, {2, 0, 0, 1600, 1200}},   {1000, 1000, false, {1, 0, 125, 1000, 750}},
        {1280, 720, true, {1, 240, 60, 800, 600}},    {2560, 1440, true, {2, 480, 120, 1600, 1200}},
        {640, 480, false, {1, 0, 0, 640, 480}},  // smaller than the picture: shrunk
    };
    for (const LayoutCase& c : cases) {
        const runtime::PictureLayout got =
            runtime::LayOutPicture(c.outW, c.outH, 800, 600, c.wholeOnly);
        EXPECT_EQ(got.factor, c.expected.factor) << c.outW << "x" << c.outH << " " << c.wholeOnly;
        EXPECT_EQ(got.x, c.expected.x) << c.outW << "x" << c.outH << " " << c.wholeOnly;
        EXPECT_EQ(got.y, c.expected.y) << c.outW << "x" << c.outH << " " << c.wholeOnly;
        EXPECT_EQ(got.width, c.expected.width) << c.outW << "x" << c.outH << " " << c.wholeOnly;
        EXPECT_EQ(got.height, c.expected.height) << c.outW << "x" << c.outH << " " << c.wholeOnly;
    }
}

TEST(PresentPath, SoftwareRasterisersAreToldFromGpus) {
    struct NameCase {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {nullptr, true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(runtime::IsSoftwareRasteriser(c.name), c.software) << (c.name ? c.name : "null");
    }
}

}  // namespace
