// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The scaler's kernels on CPUs other than x86-64: the reference alone.
#include "runtime/screen/blend.h"

namespace runtime {

std::span<const BlendKernels> BlendKernelsHere() {
    return std::span<const BlendKernels>(&PlainBlendKernels(), 1);
}

}  // namespace runtime
