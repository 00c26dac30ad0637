// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// How the fuzz targets end on SIGINT and SIGTERM (stop_signals.cpp, linked into every one).
#pragma once
#include <string>

// A scratch file of the target's own: removed when the fuzzer is stopped by a signal, and at
// a normal exit.
void RemoveWhenStopped(const std::string& path);
