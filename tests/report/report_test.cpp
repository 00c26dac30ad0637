// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// One-time failure reports: each kind said once on standard error, and a worker thread that
// cannot start is one of them.
#include "runtime/report/report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/process/process.h"

namespace {

TEST(ReportOnce, EachKindIsSaidOnceWhateverTheLaterLines) {
    runtime::OnceReport first;
    runtime::OnceReport second;
    testing::internal::CaptureStderr();
    runtime::ReportOnce(first, "the first failure");
    runtime::ReportOnce(first, "the first failure again");
    runtime::ReportOnce(second, "another kind");
    runtime::ReportOnce(second, "another kind again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vexmoor: the first failure\nvexmoor: another kind\n");
}

// The sanitizers reserve address space of their own, so no limit leaves room for them alone.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
int32_t Idle(int32_t) { return 0; }

// The program's address space now, in bytes (/proc/self/statm counts pages).
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * 4096;
}

// With no room left for a thread's stack, StartWorker gives 0 and says why, once.
TEST(ReportOnceDeathTest, AWorkerThatCannotStartIsReportedOnce) {
    const auto startTwiceWithoutRoom = [] {
        const rlim_t limit = AddressSpaceInUse() + (1u << 20);
        const rlimit room{limit, limit};
        setrlimit(RLIMIT_AS, &room);
        const bool bothRefused =
            runtime::StartWorker(Idle, 0) == 0 && runtime::StartWorker(Idle, 0) == 0;
        std::fputs(bothRefused ? "both refused\n" : "a worker started\n", stderr);
        std::exit(0);
    };
    EXPECT_EXIT(startTwiceWithoutRoom(), testing::ExitedWithCode(0),
                "^vexmoor: a worker thread could not be started: [^\n]*\nboth refused\n$");
}
#endif

}  // namespace
