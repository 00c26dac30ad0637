// Benchmarks that measure a fresh process: run this same program again in a mode, collect
// what it prints and what it used.
#pragma once
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct ChildResult {
    std::string output;
    rusage usage{};
    int64_t spawnedAt = 0;
};

// Runs this program with `mode` as its one argument; exits when the child fails.
inline ChildResult RunChild(const std::string& mode) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv = {program.data(), const_cast<char*>(mode.c_str()), nullptr};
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

}  // namespace bench
