// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Frame pacing: absolute-deadline sleeps, the period from the display's rate, and at whole
// multiples of 60 Hz a fixed number of refreshes per frame.
#include "runtime/screen/pacing.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/platform.h"

namespace runtime {
namespace {

// A frame that ends later than this past its deadline starts a new schedule; below it, the
// sleep's own wake-up latency would otherwise stretch every period.
constexpr int64_t kLateTolerance = 2000000;
// Relative distance from n x 60 Hz still taken as that multiple (59.94, 119.88, 143.9 ...).
constexpr double kMultipleTolerance = 0.01;

struct Pacer {
    double reportedHz = 0;
    int64_t period = kNanosPerSecond / kMaxFramesPerSecond;
    int64_t deadline = 0;
    RefreshEstimate estimate;
};

Pacer pacer;

// Whether a rate learnt from the presents may replace the one SDL reports: a slow present
// that does not wait for the retrace must not slow the game down.
bool Plausible(double exactHz, double reportedHz) {
    const double expected = reportedHz > 0 ? reportedHz : kMaxFramesPerSecond;
    const double tolerance = reportedHz > 0 ? 0.02 : 0.05;
    return std::fabs(exactHz - expected) <= expected * tolerance;
}

}  // namespace

int32_t RefreshesPerFrame(double refreshHz) {
    if (refreshHz <= kMaxFramesPerSecond * (1 + kMultipleTolerance)) {
        return 1;
    }
    const double multiple = std::round(refreshHz / kMaxFramesPerSecond);
    const double off = std::fabs(refreshHz - multiple * kMaxFramesPerSecond) / refreshHz;
    return off <= kMultipleTolerance ? static_cast<int32_t>(multiple) : 1;
}

int64_t FramePeriodNanos(double refreshHz) {
    if (refreshHz <= 0) {
        return kNanosPerSecond / kMaxFramesPerSecond;
    }
    const int32_t refreshes = RefreshesPerFrame(refreshHz);
    const double perFrame = refreshHz / refreshes;
    if (perFrame > kMaxFramesPerSecond * (1 + kMultipleTolerance)) {
        return kNanosPerSecond / kMaxFramesPerSecond;
    }
    return static_cast<int64_t>(std::llround(kNanosPerSecond / perFrame));
}

int64_t NextDeadline(int64_t deadline, int64_t period, int64_t now) {
    if (now > deadline + kLateTolerance) {
        return now + period;
    }
    return deadline + period;
}

void RefreshEstimate::AddPresent(int64_t calledAt, int64_t returnedAt) {
    blockedTotal_ += returnedAt - calledAt;
    if (presents_++ > 0 && intervals_ < kIntervals) {
        intervalTotal_ += returnedAt - lastReturn_;
        ++intervals_;
    }
    lastReturn_ = returnedAt;
}

bool RefreshEstimate::Ready() const {
    // Presents that return at once do not wait for the retrace: their intervals say nothing.
    return intervals_ >= kIntervals && blockedTotal_ / presents_ >= intervalTotal_ / intervals_ / 8;
}

double RefreshEstimate::Hz() const {
    if (intervals_ == 0 || intervalTotal_ <= 0) {
        return 0;
    }
    return static_cast<double>(kNanosPerSecond) * intervals_ / static_cast<double>(intervalTotal_);
}

void StartPacing(double reportedHz) {
    platform::UseFineTimers();
    pacer = Pacer{};
    pacer.reportedHz = reportedHz;
    pacer.period = FramePeriodNanos(reportedHz);
    RestartPacing();
}

void NoteVsyncPresent(int64_t calledAt, int64_t returnedAt, bool (*holdRefreshes)(int32_t)) {
    if (pacer.estimate.Ready()) {
        return;
    }
    pacer.estimate.AddPresent(calledAt, returnedAt);
    if (!pacer.estimate.Ready()) {
        return;
    }
    // Until now every frame waited for the deadline too, so one interval may span several
    // refreshes; the reported whole rate tells how many.
    const double intervalHz = pacer.estimate.Hz();
    const double refreshes =
        pacer.reportedHz > 0 ? std::max(1.0, std::round(pacer.reportedHz / intervalHz)) : 1.0;
    const double exactHz = intervalHz * refreshes;
    if (!Plausible(exactHz, pacer.reportedHz)) {
        return;
    }
    pacer.period = FramePeriodNanos(exactHz);
    const int32_t perFrame = RefreshesPerFrame(exactHz);
    if (perFrame > 1 && holdRefreshes != nullptr) {
        holdRefreshes(perFrame);
    }
}

void PaceFrame() {
    // Lateness is judged when the frame's work is done, before the sleep: a slow wake-up
    // must not shift the schedule, a slow frame starts a new one. With a retrace-waiting
    // present of the same period the deadline settles just before the retrace.
    const int64_t now = PacingClock();
    const int64_t next = NextDeadline(pacer.deadline, pacer.period, now);
    if (now < pacer.deadline) {
        platform::SleepUntil(pacer.deadline);
    }
    pacer.deadline = next;
}

// The first frame of a schedule is shown at once: the frame is shown after its sleep, and a
// window just opened waits for nothing.
void RestartPacing() { pacer.deadline = PacingClock(); }

int64_t PacingClock() { return platform::MonotonicNanos(); }

}  // namespace runtime
