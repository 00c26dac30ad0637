// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The platform on POSIX systems (Linux): clock_gettime, clock_nanosleep, the timer slack,
// setenv and the signal mask that new threads inherit.
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/platform/platform.h"

namespace runtime::platform {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

int64_t NanosOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

}  // namespace

int64_t MonotonicNanos() { return NanosOf(CLOCK_MONOTONIC); }

uint64_t MillisSinceBoot() { return static_cast<uint64_t>(NanosOf(CLOCK_BOOTTIME)) / 1000000u; }

int64_t WallClockNanos() { return NanosOf(CLOCK_REALTIME); }

void SleepUntil(int64_t deadline) {
    const timespec at{static_cast<time_t>(deadline / kNanosPerSecond),
                      static_cast<long>(deadline % kNanosPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// The thread wakes within a microsecond of its deadline, not the default 50.
void UseFineTimers() { prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

void ShareOneHeap() { mallopt(M_ARENA_MAX, 1); }

void ReleaseReadOnlyPages(const void* data, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
}

void SetEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

std::thread StartQuietThread(std::function<void()> body) {
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace runtime::platform
