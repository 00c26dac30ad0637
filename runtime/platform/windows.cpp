// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The platform on Windows: the performance counter, a high-resolution waitable timer for
// sleeping to a deadline, wide environment calls. Console signals are delivered on a thread
// of their own there, so no thread needs to be kept from them.
#include <windows.h>

#include <string>

#include "runtime/platform/platform.h"
#include "runtime/platform/windows_text.h"

// Windows 10 1803 and later; older MinGW headers do not name it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace runtime::platform {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerTick = 100;  // the unit of waitable timers and FILETIME
// Seconds from 1601, where FILETIME counts from, to 1970.
constexpr int64_t kFileTimeTo1970 = 11644473600;

// A waitable timer per thread, high-resolution where the system has them (Windows 10 1803
// on), else an ordinary one with timeBeginPeriod's millisecond.
HANDLE ThreadTimer() {
    thread_local HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(
            nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        return made != nullptr ? made : CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }();
    return timer;
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

int64_t NanosSince1970(uint32_t high, uint32_t low) {
    const int64_t ticks = static_cast<int64_t>(uint64_t{high} << 32 | low);
    return (ticks - kFileTimeTo1970 * (kNanosPerSecond / kNanosPerTick)) * kNanosPerTick;
}

int64_t MonotonicNanos() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t ticks = now.QuadPart;
    return ticks / frequency * kNanosPerSecond + ticks % frequency * kNanosPerSecond / frequency;
}

uint64_t MillisSinceBoot() { return GetTickCount64(); }

int64_t WallClockNanos() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return NanosSince1970(now.dwHighDateTime, now.dwLowDateTime);
}

void SleepUntil(int64_t deadline) {
    const int64_t left = deadline - MonotonicNanos();
    if (left <= 0) return;
    LARGE_INTEGER due;
    due.QuadPart = -(left / kNanosPerTick);  // negative: relative to now
    HANDLE timer = ThreadTimer();
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
    } else {
        Sleep(static_cast<DWORD>(left / 1000000));
    }
}

void UseFineTimers() { timeBeginPeriod(1); }

// A Windows process's threads share its heap already.
void ShareOneHeap() {}

// Windows trims a process's working set itself when memory is wanted.
void ReleaseReadOnlyPages(const void*, size_t) {}

void SetEnvironment(const char* name, const char* value) {
    SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
    _wputenv_s(Wide(name).c_str(), Wide(value).c_str());  // getenv reads the C library's copy
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

std::thread StartQuietThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace runtime::platform
