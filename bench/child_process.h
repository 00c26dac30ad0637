// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Benchmarks that measure a fresh process: run this same program again in a mode, collect
// what it prints and what it used.
#pragma once
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

// The CPU time of the whole process, every thread, in nanoseconds.
inline int64_t ProcessCpuNs() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
}

// Sleeps to an absolute point of the monotonic clock.
inline void SleepUntilNs(int64_t deadline) {
    const timespec at{static_cast<time_t>(deadline / 1000000000),
                      static_cast<long>(deadline % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// The 99th percentile of how far the intervals between successive `times` stray from
// `period`, in nanoseconds (0 with fewer than two times).
inline double IntervalStrayP99(const std::vector<int64_t>& times, int64_t period) {
    std::vector<double> strays;
    for (size_t k = 1; k < times.size(); ++k) {
        strays.push_back(std::fabs(static_cast<double>(times[k] - times[k - 1] - period)));
    }
    std::sort(strays.begin(), strays.end());
    return strays.empty() ? 0 : strays[strays.size() * 99 / 100];
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct ChildResult {
    std::string output;
    rusage usage{};
    int64_t spawnedAt = 0;
};

// Runs `program` with `mode` as its one argument; exits when the child fails.
inline ChildResult RunProgram(const std::string& program, const std::string& mode) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()),
                               nullptr};
    ChildResult result;
    pid_t pid = 0;
    result.spawnedAt = MonotonicNs();
    // posix_spawn returns its error instead of setting errno.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (failed != 0) {
        std::fprintf(stderr, "posix_spawn: %s\n", std::strerror(failed));
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    wait4(pid, &status, 0, &result.usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s failed (status %d)\n", mode.c_str(), status);
        std::exit(1);
    }
    return result;
}

// This program's own path.
inline std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs this program again with `mode` as its one argument; exits when the child fails.
inline ChildResult RunChild(const std::string& mode) { return RunProgram(SelfPath(), mode); }

}  // namespace bench
