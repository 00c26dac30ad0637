// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Failures the game goes on without, said once on standard error instead of every time.
#pragma once
#include <atomic>
#include <string>

namespace runtime {

// One kind of failure that is reported at most once per process.
struct OnceReport {
    std::atomic<bool> said{false};
};

// Writes "vexmoor: <line>" and a line break to standard error the first time it is called
// with `report`; later calls with the same report write nothing. Thread-safe.
void ReportOnce(OnceReport& report, const std::string& line);

}  // namespace runtime
