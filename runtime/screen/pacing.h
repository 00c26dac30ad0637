// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal frame pacing for the screen: one frame per refresh period, never more
// than 60 per second, each frame ending on an absolute deadline without spinning.
#pragma once
#include <cstdint>

namespace runtime {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int32_t kMaxFramesPerSecond = 60;

// How many refreshes one frame holds at `refreshHz`: n at a whole multiple n x 60 Hz (within
// one percent), else 1. Unknown rates (0 or less) count as 60 Hz.
int32_t RefreshesPerFrame(double refreshHz);

// The frame period for a display refreshing at `refreshHz`: that many refreshes at a whole
// multiple of 60 Hz, one refresh at up to 60 Hz, and 1/60 s at every other rate.
int64_t FramePeriodNanos(double refreshHz);

// The next frame's deadline for a frame whose work was done at `now` (before any sleep): one
// period on from its own deadline, or one period from now when it ran more than a small
// tolerance late.
int64_t NextDeadline(int64_t deadline, int64_t period, int64_t now);

// Learns the display's exact refresh rate from the intervals between presents that waited
// for the vertical retrace. Ready once enough steady intervals were seen.
class RefreshEstimate {
  public:
    // One present: when it was called and when it returned.
    void AddPresent(int64_t calledAt, int64_t returnedAt);
    bool Ready() const;
    double Hz() const;

  private:
    static constexpr int32_t kIntervals = 60;
    int64_t lastReturn_ = 0;
    int64_t blockedTotal_ = 0;
    int64_t intervalTotal_ = 0;
    int32_t presents_ = 0;
    int32_t intervals_ = 0;
};

// The screen's pacer. `reportedHz` is the display's rate as SDL reports it (0 when unknown).
void StartPacing(double reportedHz);

// Records one present that may wait for the vertical retrace (the renderer path). Once the
// exact rate is known (and close to the reported one) the period follows it, and
// `holdRefreshes` is asked to make every present hold that many retraces (at 120, 180 and
// 240 Hz), so that each frame lasts exactly that many.
void NoteVsyncPresent(int64_t calledAt, int64_t returnedAt, bool (*holdRefreshes)(int32_t));

// Called when a frame is finished, before it is shown (or held, while the window is
// inactive, which still waits): sleeps to its deadline.
void PaceFrame();

// Forgets the schedule: the next frame is due now, the one after it one period later.
void RestartPacing();

// The monotonic clock in nanoseconds, as the pacer reads it.
int64_t PacingClock();

}  // namespace runtime
