// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The presented-frames report on a FIFO named by VEXMOOR_FRAME_REPORT (frame_report.h).
#include "runtime/screen/frame_report.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/platform/platform.h"

namespace runtime {
namespace {

struct FrameReport {
    bool looked = false;  // the environment was read (once per process)
    int fd = -1;
    uint64_t presents = 0;
};

FrameReport report;

void WriteLine(const char* what) {
    if (!report.looked) {
        report.looked = true;
        const char* path = std::getenv("VEXMOOR_FRAME_REPORT");
        report.fd = path != nullptr && *path != '\0' ? platform::OpenFifoToWrite(path) : -1;
    }
    if (report.fd < 0) {
        return;
    }
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%llu %s\n",
                                     static_cast<unsigned long long>(report.presents), what);
    // One write of a short line to a pipe is atomic: the reader sees it whole or not at all.
    [[maybe_unused]] const ssize_t written = write(report.fd, line, static_cast<size_t>(length));
}

}  // namespace

void ReportFrame(PresentedAs what) {
    ++report.presents;
    WriteLine(what == PresentedAs::kShown  ? "shown"
              : what == PresentedAs::kHeld ? "held"
                                           : "again");
}

void ReportScreenClosed() { WriteLine("closed"); }

}  // namespace runtime
