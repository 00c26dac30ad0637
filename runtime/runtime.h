// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up and shutdown of the whole runtime: the one place above every service that knows
// them all, and the order they are released in.
#pragma once

namespace runtime {

// Readies the runtime's general services (start-up step 2).
void PrepareRuntime();

// Releases every runtime service at program end, in order: workers' handles, quads,
// sound, preferences, mouse, sprites and screen, keyboard, files.
void ShutdownRuntime();

}  // namespace runtime
