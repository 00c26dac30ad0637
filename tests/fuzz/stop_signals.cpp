// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Linked into every fuzz target. libFuzzer ends on SIGINT and SIGTERM from inside its signal
// handler, which allocates and prints its statistics. Run on the fuzzing thread while that
// thread is inside the allocator or stdio, the handler waits forever for a lock its own thread
// holds. So, before libFuzzer starts, both signals are blocked (every later thread inherits
// that) and one idle thread waits for them; it removes the target's scratch files and then
// lets the fuzzer's handler run on itself, where no lock is held.
#include "tests/fuzz/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex scratchLock;
std::vector<std::string> scratchFiles;

sigset_t StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    return stops;
}

void RemoveScratchFiles() {
    const std::lock_guard<std::mutex> hold(scratchLock);
    for (const std::string& path : scratchFiles) {
        std::remove(path.c_str());
    }
}

void* TakeStopSignals(void*) {
    const sigset_t stops = StopSignals();
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    RemoveScratchFiles();
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
    raise(signal);  // to this thread: the fuzzer's handler ends the process from here
    return nullptr;
}

struct StopSignalThread {
    StopSignalThread() {
        const sigset_t stops = StopSignals();
        pthread_sigmask(SIG_BLOCK, &stops, nullptr);
        pthread_t thread;
        if (pthread_create(&thread, nullptr, TakeStopSignals, nullptr) != 0) {
            pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);  // the signals stay where they were
            return;
        }
        pthread_detach(thread);
    }
};

const StopSignalThread stopSignalThread;

}  // namespace

void RemoveWhenStopped(const std::string& path) {
    const std::lock_guard<std::mutex> hold(scratchLock);
    if (scratchFiles.empty()) {
        std::atexit(RemoveScratchFiles);
    }
    scratchFiles.push_back(path);
}
