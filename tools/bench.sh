#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; they print their figures and ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXMOOR_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for bench in build-bench/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
