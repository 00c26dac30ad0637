// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test hook of the master bus: how far its limiter has turned the mix down.
#pragma once

namespace runtime {

// The deepest gain reduction of the bus's limiter in dB (0 for none), from StartMasterBus
// until the next one; still readable after StopMasterBus.
double DeepestBusReductionDb();

}  // namespace runtime
