#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Runs every fuzz target for a while, each pinned to one core of its own, and prints its
# executions and executions per second as libFuzzer counts them. The targets are those of a
# built test tree's fuzz folder (the suite's fuzz_build test makes them).
# Usage: bench/fuzz_rates.sh [seconds, default 600] [fuzz build folder, default build/fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
fuzz_build=$(realpath "${2:-build/fuzz}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cores=($(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r a b; do seq "$a" "${b:-$a}"; done))
targets=("$fuzz_build"/*_fuzz)
i=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  mkdir -p "$work/$name/corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("$PWD/tests/fuzz/seeds/$name")
  (cd "$work/$name" && taskset -c "${cores[i % ${#cores[@]}]}" "$target" -max_total_time="$seconds" \
     -print_final_stats=1 corpus "${seeds[@]}" >log 2>&1 || true) &
  i=$((i + 1))
done
wait
printf '%-22s %14s %12s\n' target executions 'per second'
for target in "${targets[@]}"; do
  name=$(basename "$target")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name/log")
  printf '%-22s %14s %12s\n' "$name" "${runs:-?}" "${rate:-?}"
done
