// What the runtime needs of the operating system beyond SDL: clocks, sleeping, environment
// variables and threads that leave signals to the main thread. One implementation per
// system (posix.cpp, windows.cpp), chosen by the build.
#pragma once
#include <cstdint>
#include <functional>
#include <thread>

namespace runtime::platform {

// Nanoseconds on a clock that never steps back; the frame pacing's time base.
int64_t MonotonicNanos();

// Milliseconds since the system started, sleep included.
uint64_t MillisSinceBoot();

// Nanoseconds since 1970 on the wall clock.
int64_t WallClockNanos();

// Sleeps until MonotonicNanos() reaches `deadline` (returns at once when it has passed),
// with the finest wake-up the system offers.
void SleepUntil(int64_t deadline);

// Asks for fine timer wake-ups on the calling thread (the frame pacing's).
void UseFineTimers();

// Sets the environment variable `name` to `value` (UTF-8) for this process.
void SetEnvironment(const char* name, const char* value);

// Starts `body` on a new thread that leaves Ctrl+C and termination requests to the main
// thread, as do the threads it starts.
std::thread StartQuietThread(std::function<void()> body);

}  // namespace runtime::platform
