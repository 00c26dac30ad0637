// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// One-time failure reports on standard error.
#include "runtime/report/report.h"

#include <cstdio>

namespace runtime {

void ReportOnce(OnceReport& report, const std::string& line) {
    if (!report.said.exchange(true)) {
        std::fprintf(stderr, "vexmoor: %s\n", line.c_str());
    }
}

}  // namespace runtime
