// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The rate-limited log of the sound libraries, and the hook that routes SDL's log into it.
#include "runtime/sound/library_log.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "runtime/text/text.h"

namespace runtime {
namespace {

// At most kLogBurst lines per kLogWindow; what is held back is counted in one later line.
constexpr int kLogBurst = 8;
constexpr auto kLogWindow = std::chrono::seconds(10);

struct LibraryLog {
    std::mutex mutex;
    std::chrono::steady_clock::time_point windowStart{};
    int written = 0;
    long held = 0;
    std::string heldSource;  // who said the last line held back
    LibraryLogSink sink = nullptr;
};

LibraryLog& Log() {
    static LibraryLog* log = new LibraryLog;  // used by the engine's thread until the very end
    return *log;
}

void WriteLine(const LibraryLog& log, const std::string& line) {
    if (log.sink) {
        log.sink(line.c_str());
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void SdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    LogLibraryMessage("mixer", priority >= SDL_LOG_PRIORITY_ERROR, message);
}

}  // namespace

bool LogLibraryMessage(const char* source, bool error, const char* message) {
    LibraryLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - log.windowStart >= kLogWindow) {
        if (log.held > 0) {
            WriteLine(log, "vexmoor: " + std::to_string(log.held) + " more " + log.heldSource +
                               " messages were not shown");
        }
        log.windowStart = now;
        log.written = 0;
        log.held = 0;
    }
    if (log.written >= kLogBurst) {
        ++log.held;
        log.heldSource = source;
        return false;
    }
    ++log.written;
    WriteLine(log, std::string("vexmoor: ") + source + (error ? " error: " : " warning: ") +
                       PrintableText(message ? message : ""));
    return true;
}

void SetLibraryLogSink(LibraryLogSink sink) {
    LibraryLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.sink = sink;
}

void RouteMixerLog() { SDL_LogSetOutputFunction(SdlLog, nullptr); }

}  // namespace runtime
